#!/usr/bin/env python3
"""The panel generator's text rules: a label shows a declared key, or a placeholder that code
fills in (numbers, symbols); words written in one language stop the generator. A key declared
twice must say the same, and the Chinese text stands in for the traditional one until it is
translated."""
import os
import sys
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(ROOT, "tools", "gen_ui"))
import uikit  # noqa: E402


class Texts(unittest.TestCase):
    def tearDown(self):
        uikit.take_texts()

    def test_words_need_a_key_and_placeholders_stay_plain(self):
        for words in ["开始", "Start", "Day 1", "第1天"]:
            with self.subTest(words=words):
                with self.assertRaises(ValueError) as e:
                    uikit.lang_text(words)
                self.assertIn(repr(words), str(e.exception))
                self.assertIn("declare it with tr()", str(e.exception))
        for placeholder in ["+10", "05:00", "S", "", "x 3"]:
            with self.subTest(placeholder=placeholder):
                self.assertEqual(uikit.lang_text(placeholder), [{"type": "Text", "text": placeholder}])
        key = uikit.tr("Test.start", "开始", "Start")
        self.assertEqual(uikit.lang_text(key), [{"type": "Text", "text": "Test.start"},
                                                {"type": "TQLangText", "m_Key": "Test.start"}])

    def test_a_key_is_declared_once_and_traditional_chinese_falls_back_to_chinese(self):
        uikit.tr("Test.b", "乙", "B")
        uikit.tr("Test.a", "甲", "A", zh_hk="甲乙", jp="エー")
        uikit.tr("Test.b", "乙", "B")  # the same again: one text
        with self.assertRaises(ValueError) as e:
            uikit.tr("Test.b", "乙", "Bee")
        self.assertIn("'Test.b' declared twice with different texts", str(e.exception))
        self.assertEqual(uikit.take_texts(), [
            {"Key": "Test.a", "LangTxt": {"zh-cn": "甲", "zh-hk": "甲乙", "en": "A", "jp": "エー"}},
            {"Key": "Test.b", "LangTxt": {"zh-cn": "乙", "zh-hk": "乙", "en": "B"}},
        ])
        self.assertEqual(uikit.take_texts(), [])


if __name__ == "__main__":
    unittest.main()
