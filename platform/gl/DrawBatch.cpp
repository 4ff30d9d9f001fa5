#include "platform/gl/DrawBatch.h"

namespace platform::gl {

void DrawBatch::add(uint32_t texture, BlendMode blend, bool smooth, const BatchVertex* vertices,
                    size_t vertexCount, const uint16_t* indices, size_t indexCount) {
    if (vertexCount == 0 || indexCount == 0) return;
    const size_t base = vertices_.size();
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    const uint32_t first = static_cast<uint32_t>(indices_.size());
    for (size_t i = 0; i < indexCount; ++i) indices_.push_back(static_cast<uint16_t>(base + indices[i]));
    bool tinted = false;
    for (size_t i = 0; i < vertexCount && !tinted; ++i) {
        const BatchVertex& v = vertices[i];
        tinted = !(v.r == 1.0f && v.g == 1.0f && v.b == 1.0f && v.a == 1.0f);
    }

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
    static constexpr uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
    add(texture, blend, smooth, corners, 4, quad, 6);
}

void DrawBatch::clear() {
    vertices_.clear();
    indices_.clear();
    calls_.clear();
}

}  // namespace platform::gl
