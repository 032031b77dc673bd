#pragma once
// The UI text tables against the labels of the scenes and prefabs: every problem is logged as an
// error naming its file (the content checker collects them).
namespace TolqTools {

// Reads the tables under Configs/UIText again and reports: a table that cannot be read, a key
// twice, a key without a "zh-cn" or an "en" text, a label whose key no table has, and a label
// that shows a written text of its own instead of a key.
void CheckUITexts();

}  // namespace TolqTools
