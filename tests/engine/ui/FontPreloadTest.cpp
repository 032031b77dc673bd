// The default font opened ahead on a worker: Default() takes that one over, so the main thread
// neither reads the file nor builds the glyph atlas. Its own executable: the default font is
// the process's and must not have been opened before.
#include <gtest/gtest.h>

#include "app/alloc/CountingNew.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontPreload.h"

using namespace Tolq::Engine;

namespace {

TEST(FontPreloadTest, DefaultTakesTheFontOpenedOnTheWorker) {
    PreloadDefaultFont();
    PreloadDefaultFont();  // a second call starts nothing more
    std::size_t before = Tolq::ThreadAllocations();
    auto font = Font::Default();
    const std::size_t first = Tolq::ThreadAllocations() - before;
    ASSERT_TRUE(font);
    // A later call only finds the file's name again: the first may cost no more than that.
    // Opening the font here would allocate its face, its atlas and the atlas's pixels too.
    before = Tolq::ThreadAllocations();
    EXPECT_EQ(font, Font::Default());
    const std::size_t again = Tolq::ThreadAllocations() - before;
    EXPECT_EQ(first, again) << "the main thread opened the font itself";
    EXPECT_TRUE(font->HasGlyph(U'签'));
    EXPECT_EQ(font->GetGlyph(20, U'你').advance, 20);
}

}  // namespace
