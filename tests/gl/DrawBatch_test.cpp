/*
 * Fills a DrawBatch with quads and triangles and reads back its calls, vertices, indices and
 * colours, with no GL context needed. A piece extends the last call while its texture, blend mode
 * and filtering match, and otherwise opens a new one. Two of the lists are filled late: indices
 * once a piece that is not a quad arrives or they are asked for as such, colours once something is
 * tinted. Clearing the batch resets all of this.
 */
#include "kestrune/platform/gl/DrawBatch.h"

#include <gtest/gtest.h>

using platform::BlendMode;
using platform::gl::BatchVertex;
using platform::gl::DrawBatch;

namespace {

// All fields are zero, colour included, so these quads count as tinted; untinted means a colour of
// 1.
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
    // Counts are in indices, six to a quad for its two triangles. The calls start at 0, 12, 18 and
    // 24, each where the one before ends.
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
    // The quad takes vertices 0 to 3, so the triangle's 2, 1, 0 are shifted by 4 and become 6, 5,
    // 4.
    const std::vector<uint16_t> expected = {0, 1, 2, 0, 2, 3, 6, 5, 4};
    EXPECT_EQ(b.indices(), expected);
}

TEST(DrawBatch, FitsOnlyAsManyVerticesAsSixteenBitIndicesReach) {
    DrawBatch b;
    // Stops one quad short of the limit: 16383 quads make 65532 vertices, so exactly four more
    // fit. The last vertex then has index 65535, the highest a uint16_t can hold.
    for (size_t i = 0; i < DrawBatch::MAX_VERTICES / 4 - 1; ++i) b.addQuad(1, BlendMode::NORMAL, false, QUAD);
    EXPECT_TRUE(b.fits(4));
    b.addQuad(1, BlendMode::NORMAL, false, QUAD);
    EXPECT_FALSE(b.fits(1));
    EXPECT_EQ(b.vertices().size(), 65536u);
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
    EXPECT_TRUE(b.colours().empty()) << "untinted quads keep no colours";
    b.addQuad(2, BlendMode::NORMAL, false, QUAD);  // colour 0: tinted
    EXPECT_TRUE(b.quadsOnly());
    EXPECT_TRUE(b.indices().empty()) << "a batch of quads writes no indices";
    ASSERT_EQ(b.calls().size(), 2u);
    EXPECT_FALSE(b.calls()[0].tinted);
    EXPECT_TRUE(b.calls()[1].tinted);
    // The colours start with the first tinted vertex; those before it are 1.
    ASSERT_EQ(b.colours().size(), 12u);
    EXPECT_EQ(b.colours()[7].a, 1.0f);
    EXPECT_EQ(b.colours()[8].a, 0.0f);

    // A piece that is not a quad writes out the quads' indices before its own.
    const uint16_t tri[3] = {0, 1, 2};
    b.add(2, BlendMode::NORMAL, false, white, 3, tri, 3);
    EXPECT_FALSE(b.quadsOnly());
    const std::vector<uint16_t> expected = {0, 1, 2, 0,  2, 3,  4,  5,  6,  4, 6,
                                            7, 8, 9, 10, 8, 10, 11, 12, 13, 14};
    EXPECT_EQ(b.indices(), expected);
    // Three quads give 18 indices and the triangle 3 more. Checking where the last call ends holds
    // whether the triangle joined that call or opened its own.
    EXPECT_EQ(b.calls().back().first + b.calls().back().count, 21u);
    b.clear();
    EXPECT_TRUE(b.quadsOnly());
    EXPECT_TRUE(b.colours().empty());
}

// Tile pieces are written in place; colours are added for the last ones only when asked, after
// untinted pieces that kept none.
TEST(DrawBatch, QuadsWrittenInPlaceAreTintedOnlyWhenAsked) {
    DrawBatch b;
    // The pointer leads to the eight vertices of the two new quads, without colours. It is taken
    // anew from each append, since an earlier one may not survive the batch growing.
    platform::gl::PlacedVertex* p = b.appendQuads(1, BlendMode::NORMAL, false, 2);
    for (int i = 0; i < 8; ++i) p[i] = {float(i), 0, 0, 0};
    EXPECT_TRUE(b.colours().empty());
    p = b.appendQuads(1, BlendMode::NORMAL, false, 1);
    p[0] = {8, 0, 0, 0};
    // Covers the four vertices of the last quad; the eight before it are filled with 1, so colours
    // stay in step with vertices.
    platform::gl::VertexColour* c = b.tintLastQuads(1);
    for (int i = 0; i < 4; ++i) c[i] = {0.5f, 0.5f, 0.5f, 0.5f};
    b.appendQuads(1, BlendMode::NORMAL, false, 1);

    ASSERT_EQ(b.calls().size(), 1u) << "one texture, one call";
    // One tinted quad marks the whole shared call, which is why its untinted quads need colours
    // too.
    EXPECT_TRUE(b.calls()[0].tinted);
    EXPECT_EQ(b.calls()[0].count, 24u);
    ASSERT_EQ(b.vertices().size(), 16u);
    EXPECT_EQ(b.vertices()[8].x, 8.0f);
    ASSERT_EQ(b.colours().size(), 16u);
    EXPECT_EQ(b.colours()[7].r, 1.0f);
    EXPECT_EQ(b.colours()[8].r, 0.5f);
    EXPECT_EQ(b.colours()[12].r, 1.0f) << "an untinted piece after a tinted one gets colours of 1";

    // A tinted first piece keeps its own colours.
    b.clear();
    b.addQuad(1, BlendMode::NORMAL, false, QUAD);
    ASSERT_EQ(b.colours().size(), 4u);
    EXPECT_EQ(b.colours()[0].a, 0.0f);
}

}  // namespace
