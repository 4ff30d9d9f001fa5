/*
 * Gathers pieces of geometry into shared vertex, colour and index arrays with a list of draw calls
 * over them. Colours and indices are written late: colours from the first tinted piece, indices
 * from the first piece added through add, and either is then filled in for the vertices already
 * held. indexCount_ counts indices whether written or not, so a call's range means the same in
 * both modes. The adding methods store their vertices first and record the call through addCall
 * last.
 */
#include "kestrune/platform/gl/DrawBatch.h"

namespace platform::gl {

namespace {
constexpr VertexColour WHITE{1.0f, 1.0f, 1.0f, 1.0f};

// Written as a negated equality so that a NaN multiplier counts as tinted.
bool tintedVertex(const BatchVertex& v) {
    return !(v.r == 1.0f && v.g == 1.0f && v.b == 1.0f && v.a == 1.0f);
}

void writeQuadIndices(uint16_t* out, size_t firstVertex, size_t quadCount) {
    for (size_t q = 0; q < quadCount; ++q) {
        // Quad 2 counted from vertex 0 gives 8, 9, 10, 8, 10, 11. An index past 65535 would wrap
        // around, hence the need to check fits() first.
        const auto v = static_cast<uint16_t>(firstVertex + q * 4);
        *out++ = v;
        *out++ = static_cast<uint16_t>(v + 1);
        *out++ = static_cast<uint16_t>(v + 2);
        *out++ = v;
        *out++ = static_cast<uint16_t>(v + 2);
        *out++ = static_cast<uint16_t>(v + 3);
    }
}
}  // namespace

void DrawBatch::fillColours() { colours_.resize(vertices_.size(), WHITE); }

void DrawBatch::append(const BatchVertex* vertices, size_t count, bool tinted) {
    const bool withColours = tinted || !colours_.empty();
    // Must come before the vertices are pushed: it levels colours_ with the vertices so far, so
    // each new colour lands at the same position as its vertex.
    if (withColours) fillColours();
    for (size_t i = 0; i < count; ++i) {
        const BatchVertex& v = vertices[i];
        vertices_.push_back(PlacedVertex{v.x, v.y, v.u, v.v});
        if (withColours) colours_.push_back(VertexColour{v.r, v.g, v.b, v.a});
    }
}

void DrawBatch::add(uint32_t texture, BlendMode blend, bool smooth, const BatchVertex* vertices,
                    size_t vertexCount, const uint16_t* indices, size_t indexCount) {
    if (vertexCount == 0 || indexCount == 0) return;
    if (quadsOnly_) {
        // From here on the indices are written out: first those of the quads before.
        indices_.resize(indexCount_);
        // With two quads held this writes 12 indices, exactly the size set above. The new piece
        // then has base 8, and its index 1 is stored as 9.
        writeQuadIndices(indices_.data(), 0, vertices_.size() / 4);
        quadsOnly_ = false;
    }
    const size_t base = vertices_.size();
    bool tinted = false;
    for (size_t i = 0; i < vertexCount && !tinted; ++i) tinted = tintedVertex(vertices[i]);
    append(vertices, vertexCount, tinted);
    const auto first = static_cast<uint32_t>(indexCount_);
    for (size_t i = 0; i < indexCount; ++i) indices_.push_back(static_cast<uint16_t>(base + indices[i]));
    addCall(texture, blend, smooth, first, indexCount, tinted);
}

void DrawBatch::addCall(uint32_t texture, BlendMode blend, bool smooth, uint32_t first, size_t indexCount,
                        bool tinted) {
    indexCount_ += indexCount;
    if (!calls_.empty()) {
        DrawCall& last = calls_.back();
        // Merging needs equal state and an index range that continues the last one: 6 indices from
        // 0 and 6 from 6 become one call of 12. One tinted piece makes the whole call tinted.
        if (last.texture == texture && last.blend == blend && last.smooth == smooth &&
            last.first + last.count == first) {
            last.count += static_cast<uint32_t>(indexCount);
            last.tinted = last.tinted || tinted;
            return;
        }
    }
    calls_.push_back(DrawCall{texture, blend, smooth, first, static_cast<uint32_t>(indexCount), tinted});
}

void DrawBatch::addQuad(uint32_t texture, BlendMode blend, bool smooth, const BatchVertex (&corners)[4]) {
    bool tinted = false;
    for (const BatchVertex& v : corners) tinted = tinted || tintedVertex(v);
    addQuads(texture, blend, smooth, corners, 1, tinted);
}

void DrawBatch::addQuads(uint32_t texture, BlendMode blend, bool smooth, const BatchVertex* corners,
                         size_t quadCount, bool tinted) {
    if (quadCount == 0) return;
    const size_t base = vertices_.size();
    append(corners, quadCount * 4, tinted);
    const auto first = static_cast<uint32_t>(indexCount_);
    if (!quadsOnly_) {
        indices_.resize(indexCount_ + quadCount * 6);
        writeQuadIndices(indices_.data() + first, base, quadCount);
    }
    addCall(texture, blend, smooth, first, quadCount * 6, tinted);
}

// The returned pointer holds only until vertices_ grows again, as that may move the storage.
PlacedVertex* DrawBatch::appendQuads(uint32_t texture, BlendMode blend, bool smooth, size_t quadCount) {
    const size_t base = vertices_.size();
    vertices_.resize(base + quadCount * 4);
    // Once colours are kept there must be one per vertex, so the new quads start with 1s.
    if (!colours_.empty()) fillColours();
    if (quadCount == 0) return vertices_.data() + base;
    const auto first = static_cast<uint32_t>(indexCount_);
    if (!quadsOnly_) {
        indices_.resize(indexCount_ + quadCount * 6);
        writeQuadIndices(indices_.data() + first, base, quadCount);
    }
    addCall(texture, blend, smooth, first, quadCount * 6, false);
    return vertices_.data() + base;
}

// Works on the vertices at the end of the batch, so it has to follow the appendQuads call it
// belongs to. The pointer is to the first corner's colour and goes stale once colours_ grows.
VertexColour* DrawBatch::tintLastQuads(size_t quadCount) {
    fillColours();
    if (!calls_.empty() && quadCount > 0) calls_.back().tinted = true;
    return colours_.data() + (colours_.size() - quadCount * 4);
}

// The vectors keep their capacity, so refilling to the same size needs no new allocation.
void DrawBatch::clear() {
    vertices_.clear();
    colours_.clear();
    indices_.clear();
    calls_.clear();
    indexCount_ = 0;
    quadsOnly_ = true;
}

}  // namespace platform::gl
