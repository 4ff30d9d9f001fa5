#pragma once
// The renderer's frame geometry: one vertex array, one 16-bit index array and the list of draw
// calls over them. Consecutive pieces with the same texture, blend and filtering share a call.
// Bitmaps add quads; tile batches add their own vertices and indices the same way. A call knows
// whether any of its vertices changes the texel's colour, so that untinted ones can skip that.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace platform::gl {

struct BatchVertex {
    float x, y;        // stage pixels
    float u, v;        // texture coordinates
    float r, g, b, a;  // colour multipliers
};

struct DrawCall {
    uint32_t texture;
    BlendMode blend;
    bool smooth;
    uint32_t first;  // first index
    uint32_t count;  // number of indices
    bool tinted;     // some vertex has a colour multiplier other than 1
};

class DrawBatch {
public:
    // 16-bit indices reach this many vertices.
    static constexpr size_t MAX_VERTICES = 65536;

    // True when vertexCount more vertices fit before the batch must be drawn.
    bool fits(size_t vertexCount) const { return vertices_.size() + vertexCount <= MAX_VERTICES; }

    // Appends a piece: indices count from the piece's first vertex. The caller checks fits().
    void add(uint32_t texture, BlendMode blend, bool smooth, const BatchVertex* vertices, size_t vertexCount,
             const uint16_t* indices, size_t indexCount);
    // Two triangles over corners given in order top-left, top-right, bottom-right, bottom-left.
    void addQuad(uint32_t texture, BlendMode blend, bool smooth, const BatchVertex (&corners)[4]);
    // quadCount such quads, four corners each; tinted says whether any corner's colour is not 1.
    void addQuads(uint32_t texture, BlendMode blend, bool smooth, const BatchVertex* corners,
                  size_t quadCount, bool tinted);
    // True while the batch holds quads only: quad q's indices are then 4q + 0-1-2 0-2-3.
    bool quadsOnly() const { return quadsOnly_; }

    bool empty() const { return calls_.empty(); }
    void clear();

    const std::vector<BatchVertex>& vertices() const { return vertices_; }
    const std::vector<uint16_t>& indices() const { return indices_; }
    const std::vector<DrawCall>& calls() const { return calls_; }

private:
    std::vector<BatchVertex> vertices_;
    std::vector<uint16_t> indices_;
    std::vector<DrawCall> calls_;
    bool quadsOnly_ = true;

    void addCall(uint32_t texture, BlendMode blend, bool smooth, uint32_t first, size_t indexCount,
                 bool tinted);
};

}  // namespace platform::gl
