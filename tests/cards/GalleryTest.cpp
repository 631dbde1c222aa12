#include "support/HeadlessFixture.h"

#include "app/Gallery.h"

#include "engine/ResourceStats.h"

#include <filesystem>

// The gallery renders every card face and every gear picture of the seed
// dictionary into its own file, and the index of them all.

namespace {

class GalleryTest : public HeadlessFixture {};

TEST_F(GalleryTest, WritesEveryFaceAndTheIndex) {
    std::string dir = dataDir() + "gallery";
    ASSERT_EQ(Gallery::write(dir), 0);
    namespace fs = std::filesystem;
    int pictures = 0;
    for (auto& file : fs::directory_iterator(dir))
        if (file.path().extension() == ".png") ++pictures;
    EXPECT_TRUE(fs::exists(dir + "/index.png"));
    EXPECT_TRUE(fs::exists(dir + "/card_2003_skill_lv3.png"));
    EXPECT_TRUE(fs::exists(dir + "/card_1100_slot_damaged.png"));
    EXPECT_TRUE(fs::exists(dir + "/gear_23_turn.png"));
    EXPECT_TRUE(fs::exists(dir + "/gear_0_suit.png"));
    EXPECT_GT(pictures, 250);
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
    if (getenv("KG_GALLERY_KEEP"))
        fs::copy(dir, getenv("KG_GALLERY_KEEP"),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

}  // namespace
