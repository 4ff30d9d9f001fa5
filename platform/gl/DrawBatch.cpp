#include "platform/gl/DrawBatch.h"

namespace platform::gl {

namespace {
bool tintedVertex(const BatchVertex& v) {
    return !(v.r == 1.0f && v.g == 1.0f && v.b == 1.0f && v.a == 1.0f);
}
}  // namespace

void DrawBatch::add(uint32_t texture, BlendMode blend, bool smooth, const BatchVertex* vertices,
                    size_t vertexCount, const uint16_t* indices, size_t indexCount) {
    if (vertexCount == 0 || indexCount == 0) return;
    quadsOnly_ = false;
    const size_t base = vertices_.size();
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    const uint32_t first = static_cast<uint32_t>(indices_.size());
    for (size_t i = 0; i < indexCount; ++i) indices_.push_back(static_cast<uint16_t>(base + indices[i]));
    bool tinted = false;
    for (size_t i = 0; i < vertexCount && !tinted; ++i) tinted = tintedVertex(vertices[i]);
    addCall(texture, blend, smooth, first, indexCount, tinted);
}

void DrawBatch::addCall(uint32_t texture, BlendMode blend, bool smooth, uint32_t first, size_t indexCount,
                        bool tinted) {
    if (!calls_.empty()) {
        DrawCall& last = calls_.back();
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
    vertices_.insert(vertices_.end(), corners, corners + quadCount * 4);
    const uint32_t first = static_cast<uint32_t>(indices_.size());
    indices_.resize(indices_.size() + quadCount * 6);
    uint16_t* out = indices_.data() + first;
    for (size_t q = 0; q < quadCount; ++q) {
        const auto v = static_cast<uint16_t>(base + q * 4);
        *out++ = v;
        *out++ = static_cast<uint16_t>(v + 1);
        *out++ = static_cast<uint16_t>(v + 2);
        *out++ = v;
        *out++ = static_cast<uint16_t>(v + 2);
        *out++ = static_cast<uint16_t>(v + 3);
    }
    addCall(texture, blend, smooth, first, quadCount * 6, tinted);
}

void DrawBatch::clear() {
    vertices_.clear();
    indices_.clear();
    calls_.clear();
    quadsOnly_ = true;
}

}  // namespace platform::gl
