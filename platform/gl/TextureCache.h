#pragma once
// GL textures of BitmapData (premultiplied RGBA), keyed by the bitmap. A texture is uploaded on
// first use and again whenever the bitmap's version changes; textures of bitmaps that are gone
// or disposed are deleted by prune(). Needs the GL context current for every call, destruction included.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/display/BitmapData.h"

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

    void prune();
    void clear();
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
    int32_t maxSize_ = 0;
    int64_t uploads_ = 0;
};

}  // namespace platform::gl
