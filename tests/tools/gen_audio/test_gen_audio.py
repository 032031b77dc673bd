"""The sound generator: every clip the game names is written, loops run into their start without
a click, one-shots start and end in silence, nothing clips, ambiences sit quietly under the
music, and the same build writes the same samples."""
import math
import os
import struct
import subprocess
import tempfile
import unittest

RATE = 22050
EFFECTS = ["ding", "right", "wrong", "win", "lose", "pickup", "drop", "whoosh"]
AMBIENCES = ["amb_night_street", "amb_rain", "amb_room", "amb_park"]
LOOPS = ["BGM", "Audio/tick"] + ["Audio/" + a for a in AMBIENCES]


def read_wav(path):
    with open(path, "rb") as f:
        data = f.read()
    assert data[:4] == b"RIFF" and data[8:16] == b"WAVEfmt ", path
    channels, rate, bits = struct.unpack("<H I 6x H", data[22:36])
    assert (channels, rate, bits) == (1, RATE, 16), (path, channels, rate, bits)
    n = struct.unpack("<I", data[40:44])[0] // 2
    return [v / 32768 for v in struct.unpack("<%dh" % n, data[44:44 + 2 * n])]


def db(v):
    return 20 * math.log10(max(v, 1e-9))


class GenAudioTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        exe = os.environ.get("TOLQ_GEN_AUDIO", "tolq_gen_audio")
        for run in ("a", "b"):
            subprocess.run([exe, os.path.join(cls.tmp.name, run)], check=True)
        cls.clips = {}
        for name in ["BGM", "btnsound"] + ["Audio/" + e for e in EFFECTS + AMBIENCES + ["tick"]]:
            cls.clips[name] = read_wav(os.path.join(cls.tmp.name, "a", name + ".wav"))

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_the_same_build_writes_the_same_samples(self):
        for name in self.clips:
            with self.subTest(name=name):
                a, b = (open(os.path.join(self.tmp.name, r, name + ".wav"), "rb").read()
                        for r in ("a", "b"))
                self.assertEqual(a, b)

    def test_nothing_clips_or_drifts(self):
        for name, x in self.clips.items():
            with self.subTest(name=name):
                self.assertLess(max(abs(v) for v in x), 0.999)
                self.assertLess(abs(sum(x) / len(x)), 0.01, "a DC offset")

    def test_loops_run_into_their_start_without_a_click(self):
        # A cut shows as a step at the loop point far larger than the steps around it (10 ms
        # either side); a downbeat that happens to sit there is allowed its own attack.
        near = RATE // 100
        for name in LOOPS:
            x = self.clips[name]
            with self.subTest(name=name):
                around = x[-near:] + x[:near]
                steps = [abs(around[i + 1] - around[i]) for i in range(len(around) - 1)
                         if i != near - 1]
                self.assertLessEqual(abs(x[0] - x[-1]), 1.5 * max(steps) + 1e-3,
                                     "the loop point jumps more than the sound around it")

    def test_lengths_and_loudness(self):
        self.assertAlmostEqual(len(self.clips["BGM"]) / RATE, 38.4, places=2)
        # The music is loud enough to be heard and leaves head room for the effects.
        bgm = self.clips["BGM"]
        music = db(math.sqrt(sum(v * v for v in bgm) / len(bgm)))
        self.assertTrue(-26 <= music <= -16)
        # A level plays its ambience at the music's volume: it must sit well under the tune
        # and still be heard.
        for a in AMBIENCES:
            x = self.clips["Audio/" + a]
            with self.subTest(name=a):
                self.assertAlmostEqual(len(x) / RATE, 8.0, places=2)
                rms = db(math.sqrt(sum(v * v for v in x) / len(x)))
                self.assertTrue(-38 <= rms <= music - 8, f"{a} at {rms:.1f} dB RMS, music {music:.1f}")

    def test_one_shots_start_and_end_in_silence(self):
        for name in ["btnsound"] + ["Audio/" + e for e in EFFECTS]:
            x = self.clips[name]
            with self.subTest(name=name):
                self.assertLess(abs(x[0]), 0.05)
                self.assertLess(abs(x[-1]), 0.01)
                self.assertLess(len(x) / RATE, 2.5, "a one-shot longer than its moment")


if __name__ == "__main__":
    unittest.main()
