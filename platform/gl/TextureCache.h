#pragma once
// GL textures of BitmapData (premultiplied RGBA), keyed by the bitmap. A texture is uploaded on
// first use and again whenever the bitmap's version changes; textures of bitmaps that are gone
// or disposed are deleted by prune(). Needs the GL context current for every call, destruction included.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "kestrune/platform/display/BitmapData.h"

namespace platform::gl {

class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture showing the bitmap's current pixels, or 0 when there is nothing to show
    // (disposed, or larger than the GL allows). Leaves the texture bound.
    [[nodiscard]] uint32_t get(const std::shared_ptr<BitmapData>& bitmap);
    // Sets nearest or linear filtering of a texture from this cache (binds it).
    void bindWithFilter(uint32_t texture, bool smooth);

    // Deletes the textures of bitmaps that are gone or disposed, and lets go of a large upload
    // buffer that no upload used since the last prune (a picture uploaded once keeps no copy;
    // one uploaded every frame keeps its buffer). Called once a frame.
    void prune();
    void clear();
    // Bytes held for uploads.
    size_t scratchBytes() const { return scratch_.capacity() * sizeof(uint32_t); }
    // Upload buffers up to this size are kept whether used or not.
    static constexpr size_t KEPT_SCRATCH_BYTES = 4u << 20;
    size_t size() const { return entries_.size(); }
    // Uploads done so far (first uploads and re-uploads).
    int64_t uploads() const { return uploads_; }

private:
    struct Entry {
        std::weak_ptr<BitmapData> bitmap;
        uint32_t texture = 0;
        uint64_t version = 0;
        int32_t width = 0;
        int32_t height = 0;
    };
    void upload(Entry& e, const BitmapData& bitmap);
    void release(Entry& e);

    std::unordered_map<const BitmapData*, Entry> entries_;
    std::unordered_map<uint32_t, bool> smooth_;  // current filtering by texture
    std::vector<uint32_t> scratch_;              // RGBA bytes of the upload
    bool scratchUsed_ = false;                   // by an upload since the last prune
    int32_t maxSize_ = 0;
    int64_t uploads_ = 0;
};

}  // namespace platform::gl
