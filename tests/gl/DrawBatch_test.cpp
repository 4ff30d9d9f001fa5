#include "platform/gl/DrawBatch.h"

#include <gtest/gtest.h>

using platform::BlendMode;
using platform::gl::BatchVertex;
using platform::gl::DrawBatch;

namespace {

const BatchVertex QUAD[4] = {};

TEST(DrawBatch, SharesACallWhileTextureBlendAndFilteringStayTheSame) {
    DrawBatch b;
    b.addQuad(1, BlendMode::NORMAL, false, QUAD);
    b.addQuad(1, BlendMode::NORMAL, false, QUAD);
    b.addQuad(2, BlendMode::NORMAL, false, QUAD);
    b.addQuad(2, BlendMode::ADD, false, QUAD);
    b.addQuad(2, BlendMode::ADD, true, QUAD);
    b.addQuad(2, BlendMode::ADD, true, QUAD);

    ASSERT_EQ(b.calls().size(), 4u);
    const uint32_t counts[4] = {12, 6, 6, 12};
    uint32_t first = 0;
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(b.calls()[i].first, first);
        EXPECT_EQ(b.calls()[i].count, counts[i]);
        first += counts[i];
    }
    EXPECT_EQ(b.vertices().size(), 24u);
}

TEST(DrawBatch, IndicesOfAPieceCountFromItsOwnFirstVertex) {
    DrawBatch b;
    b.addQuad(1, BlendMode::NORMAL, false, QUAD);
    const BatchVertex tri[3] = {};
    const uint16_t idx[3] = {2, 1, 0};
    b.add(1, BlendMode::NORMAL, false, tri, 3, idx, 3);
    const std::vector<uint16_t> expected = {0, 1, 2, 0, 2, 3, 6, 5, 4};
    EXPECT_EQ(b.indices(), expected);
}

TEST(DrawBatch, FitsOnlyAsManyVerticesAsSixteenBitIndicesReach) {
    DrawBatch b;
    for (size_t i = 0; i < DrawBatch::MAX_VERTICES / 4 - 1; ++i) b.addQuad(1, BlendMode::NORMAL, false, QUAD);
    EXPECT_TRUE(b.fits(4));
    b.addQuad(1, BlendMode::NORMAL, false, QUAD);
    EXPECT_FALSE(b.fits(1));
    EXPECT_EQ(b.indices().back(), 65535);
    b.clear();
    EXPECT_TRUE(b.empty());
    EXPECT_TRUE(b.fits(DrawBatch::MAX_VERTICES));
}

}  // namespace

namespace {

TEST(DrawBatch, KnowsWhileItHoldsOnlyQuadsAndWhichCallsAreTinted) {
    DrawBatch b;
    BatchVertex white[8] = {};
    for (auto& v : white) v = BatchVertex{0, 0, 0, 0, 1, 1, 1, 1};
    b.addQuads(1, BlendMode::NORMAL, false, white, 2, false);
    b.addQuad(2, BlendMode::NORMAL, false, QUAD);  // colour 0: tinted
    EXPECT_TRUE(b.quadsOnly());
    ASSERT_EQ(b.calls().size(), 2u);
    EXPECT_FALSE(b.calls()[0].tinted);
    EXPECT_TRUE(b.calls()[1].tinted);
    const std::vector<uint16_t> expected = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, 8, 9, 10, 8, 10, 11};
    EXPECT_EQ(b.indices(), expected);

    const uint16_t tri[3] = {0, 1, 2};
    b.add(2, BlendMode::NORMAL, false, white, 3, tri, 3);
    EXPECT_FALSE(b.quadsOnly());
    b.clear();
    EXPECT_TRUE(b.quadsOnly());
}

}  // namespace
