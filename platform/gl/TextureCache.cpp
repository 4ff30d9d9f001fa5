/*
 * Looks a bitmap up by address, drops an entry that no longer fits it, then either binds the
 * stored texture or has upload convert the pixels through one scratch buffer that the entries
 * share. Entries hold their bitmap weakly, so the cache keeps no picture alive. release deletes a
 * texture along with its filter record, and its callers then erase the entry. prune finds the
 * bitmaps that went away without another get, and decides from scratchUsed_ whether the buffer
 * stays.
 */
#include "kestrune/platform/gl/TextureCache.h"

#include <GLES2/gl2.h>

#include "kestrune/platform/gl/GLCheck.h"
#include "kestrune/platform/pixels/BlitRows.h"

namespace platform::gl {

TextureCache::TextureCache() {
    GLint max = 0;
    KES_GL(glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max));
    maxSize_ = max > 0 ? max : 2048;
}

TextureCache::~TextureCache() { clear(); }

uint32_t TextureCache::get(const std::shared_ptr<BitmapData>& bitmap) {
    if (!bitmap) return 0;
    auto it = entries_.find(bitmap.get());
    if (it != entries_.end() && it->second.bitmap.lock() != bitmap) {
        // Another bitmap took the address of one that is gone.
        release(it->second);
        entries_.erase(it);
        it = entries_.end();
    }
    // A bitmap disposed since its last upload loses its texture here, without waiting for prune.
    if (bitmap->disposed() || bitmap->get_width() <= 0 || bitmap->get_height() <= 0 ||
        bitmap->get_width() > maxSize_ || bitmap->get_height() > maxSize_) {
        if (it != entries_.end()) {
            release(it->second);
            entries_.erase(it);
        }
        return 0;
    }
    if (it == entries_.end()) {
        Entry e;
        e.bitmap = bitmap;
        it = entries_.emplace(bitmap.get(), std::move(e)).first;
    }
    Entry& e = it->second;
    // A new entry has texture 0, so it uploads even when the bitmap's version equals the entry's
    // initial 0.
    if (e.texture == 0 || e.version != bitmap->version()) {
        upload(e, *bitmap);
    } else {
        KES_GL(glBindTexture(GL_TEXTURE_2D, e.texture));
    }
    return e.texture;
}

void TextureCache::upload(Entry& e, const BitmapData& bitmap) {
    const int32_t w = bitmap.get_width();
    const int32_t h = bitmap.get_height();
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    scratch_.resize(n);
    scratchUsed_ = true;
    // Premultiplied, so that linear filtering mixes colours by their coverage.
    premultipliedRgbaRow(scratch_.data(), bitmap.data(), static_cast<int32_t>(n));

    KES_GL(glPixelStorei(GL_UNPACK_ALIGNMENT, 4));
    if (e.texture == 0) {
        GLuint id = 0;
        KES_GL(glGenTextures(1, &id));
        e.texture = id;
        KES_GL(glBindTexture(GL_TEXTURE_2D, id));
        // Sizes need not be powers of two in ES 2.0 with clamping and no mipmaps.
        KES_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
        KES_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
        KES_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST));
        KES_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST));
        smooth_[id] = false;
        // No bitmap that gets here is 0 wide, so this forces glTexImage2D below; glTexSubImage2D
        // needs storage that a new texture lacks.
        e.width = 0;
    } else {
        KES_GL(glBindTexture(GL_TEXTURE_2D, e.texture));
    }
    if (e.width == w && e.height == h) {
        KES_GL(glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, scratch_.data()));
    } else {
        KES_GL(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, scratch_.data()));
        e.width = w;
        e.height = h;
    }
    e.version = bitmap.version();
    ++uploads_;
}

void TextureCache::bindWithFilter(uint32_t texture, bool smooth) {
    KES_GL(glBindTexture(GL_TEXTURE_2D, texture));
    auto it = smooth_.find(texture);
    // A texture not in smooth_ is bound but keeps its filters; an unchanged setting costs no
    // further GL calls.
    if (it == smooth_.end() || it->second == smooth) return;
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    KES_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter));
    KES_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter));
    it->second = smooth;
}

void TextureCache::release(Entry& e) {
    if (e.texture == 0) return;
    GLuint id = e.texture;
    KES_GL(glDeleteTextures(1, &id));
    // GL may hand the deleted name out again, so its filter record must not outlive it.
    smooth_.erase(id);
    e.texture = 0;
}

void TextureCache::prune() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto bitmap = it->second.bitmap.lock();
        if (!bitmap || bitmap->disposed()) {
            release(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    // Swapping with an empty vector frees the memory, which clear() would keep as capacity. A 2048
    // x 1024 upload takes 8 MiB: the next prune only resets the flag, and the one after frees the
    // buffer if nothing was uploaded between.
    if (!scratchUsed_ && scratchBytes() > KEPT_SCRATCH_BYTES) std::vector<uint32_t>().swap(scratch_);
    scratchUsed_ = false;
}

void TextureCache::clear() {
    for (auto& [key, e] : entries_) release(e);
    entries_.clear();
}

}  // namespace platform::gl
