#pragma once
// The renderer's frame geometry: the vertices' positions and texture coordinates, their colour
// multipliers when some piece has any, 16-bit indices once a piece is not made of quads, and the
// list of draw calls over them. Consecutive pieces with the same texture, blend and filtering
// share a call. A call knows whether any of its vertices changes the texel's colour, so that
// untinted ones skip that; a batch with no such vertex holds and uploads no colours at all.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kestrune/platform/display/DisplayObject.h"

namespace platform::gl {

struct BatchVertex {
    float x, y;        // stage pixels
    float u, v;        // texture coordinates
    float r, g, b, a;  // colour multipliers
};

// The two halves of a vertex as the batch keeps them, in two arrays.
struct PlacedVertex {
    float x, y;  // stage pixels
    float u, v;  // texture coordinates
};
struct VertexColour {
    float r, g, b, a;  // multipliers, 1 = unchanged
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
    // Room for quadCount untinted quads as one piece, four corners each in the order above: the
    // caller writes them before anything else is added. The caller checks fits().
    PlacedVertex* appendQuads(uint32_t texture, BlendMode blend, bool smooth, size_t quadCount);
    // Makes the last quadCount quads tinted: the caller writes their colours, four per quad.
    VertexColour* tintLastQuads(size_t quadCount);
    // True while the batch holds quads only: quad q's indices are then 4q + 0-1-2 0-2-3, and the
    // index array is left empty.
    bool quadsOnly() const { return quadsOnly_; }

    bool empty() const { return calls_.empty(); }
    void clear();

    const std::vector<PlacedVertex>& vertices() const { return vertices_; }
    // Empty, or one for each vertex.
    const std::vector<VertexColour>& colours() const { return colours_; }
    const std::vector<uint16_t>& indices() const { return indices_; }
    const std::vector<DrawCall>& calls() const { return calls_; }

private:
    std::vector<PlacedVertex> vertices_;
    std::vector<VertexColour> colours_;
    std::vector<uint16_t> indices_;
    std::vector<DrawCall> calls_;
    size_t indexCount_ = 0;  // indices the calls cover, written out or not
    bool quadsOnly_ = true;

    // Appends the vertices' halves; colours only when tinted or when some are kept already.
    void append(const BatchVertex* vertices, size_t count, bool tinted);
    // Colours of 1 for every vertex that has none.
    void fillColours();
    void addCall(uint32_t texture, BlendMode blend, bool smooth, uint32_t first, size_t indexCount,
                 bool tinted);
};

}  // namespace platform::gl
