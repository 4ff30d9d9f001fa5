// The bunnymark written by hand in SDL2 and GLES2, the yardstick of the engine's:
// `bunnymark_gles2 <onebuffer|chunked> N` moves the same N pictures in a 640 x 480 window with
// vsync off, builds x, y, u, v vertices on the CPU each frame, uploads them in one buffer and
// draws them in one call (onebuffer) or in calls of at most 170 quads (chunked) over a static
// index buffer, then prints `gles2 <variant> <N> <median ms per frame>`.
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bunnymark/Bunnies.h"

namespace {

// Each draw numbers its vertices from 0, so the largest index is 170 * 4 - 1 = 679, far below the
// 65 535 that GL_UNSIGNED_SHORT can hold.
constexpr int CHUNK = 170;  // quads a draw: 1020 indices

GLuint compile(GLenum kind, const char* src) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {0};
        glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
        std::fprintf(stderr, "shader: %s\n", log);
        std::exit(1);
    }
    return s;
}

int fail(const char* what) {
    std::fprintf(stderr, "%s: %s\n", what, SDL_GetError());
    return 1;
}

}  // namespace

// The GL state set up before the loop stays bound throughout, so a frame has only to clear, upload
// its vertices, point the attributes at them and draw. Closing the window early still prints the
// median of the frames measured so far.
int main(int argc, char** argv) {
    int n = 0;
    // The tests run left to right, so argv[1] and argv[2] are read only when both are there;
    // parseCount gives 0 for a bad number, which makes the assignment itself the last test.
    if (argc != 3 || (std::strcmp(argv[1], "onebuffer") != 0 && std::strcmp(argv[1], "chunked") != 0) ||
        !(n = bunnymark::parseCount(argv[2]))) {
        std::fprintf(stderr, "usage: %s <onebuffer|chunked> N   (N from 1 to 1000000)\n", argv[0]);
        return 2;
    }
    const bool chunked = std::strcmp(argv[1], "chunked") == 0;

    if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail("SDL_Init");
    // SDL uses these attributes when it makes the window and the context, so they have to be set
    // first. No depth or stencil buffer is needed, as the quads are blended in the order they are
    // drawn.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_Window* window = SDL_CreateWindow("gles2 bunnymark", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          bunnymark::W, bunnymark::H, SDL_WINDOW_OPENGL);
    if (!window) return fail("SDL_CreateWindow");
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return fail("SDL_GL_CreateContext");
    SDL_GL_SetSwapInterval(0);

    // Drawing one buffer in one call needs 32-bit indices past 16 384 quads; without them the
    // single call draws six vertices a quad.
    const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const bool uintIndices = ext && std::strstr(ext, "GL_OES_element_index_uint");
    const bool arrays = !chunked && !uintIndices;

    // Turns window pixels, with y pointing down, into clip space: x from 0 to 640 becomes -1 to 1,
    // y from 0 to 480 becomes 1 to -1. 320 and 240 are half of bunnymark::W and H and have to
    // change with them.
    const char* vs =
        "attribute vec2 aPos; attribute vec2 aUV; varying vec2 vUV;"
        "void main() { vUV = aUV; gl_Position = vec4(aPos.x / 320.0 - 1.0, 1.0 - aPos.y / 240.0, 0.0, 1.0); "
        "}";
    const char* fs =
        "precision mediump float; uniform sampler2D uTex; varying vec2 vUV;"
        "void main() { gl_FragColor = texture2D(uTex, vUV); }";
    GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, vs));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, fs));
    // Locations take effect at the next link, so both are bound before glLinkProgram; the vertex
    // pointers in the loop rely on 0 and 1.
    glBindAttribLocation(program, 0, "aPos");
    glBindAttribLocation(program, 1, "aUV");
    glLinkProgram(program);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uTex"), 0);

    // The picture, premultiplied, as GL's RGBA bytes.
    std::vector<uint8_t> rgba;
    for (uint32_t p : bunnymark::picture()) {
        const uint32_t a = p >> 24;
        // Adding 127 rounds to the nearest whole: blue 160 at alpha 128 gives (20480 + 127) / 255
        // = 80. The shifts write red, green and blue in that byte order on any machine.
        for (int shift : {16, 8, 0}) rgba.push_back(uint8_t((((p >> shift) & 0xFF) * a + 127) / 255));
        rgba.push_back(uint8_t(a));
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, bunnymark::SIZE, bunnymark::SIZE, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
    // The default minifying filter reads mipmaps, which this texture lacks; it would then be
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    GLuint buffers[2] = {0, 0};
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    const int indexedQuads = chunked ? CHUNK : n;
    if (!arrays) {
        std::vector<uint32_t> idx;
        // Two triangles a quad, sharing corners 0 and 2: quad 1 gives 4, 5, 6, 4, 6, 7.
        for (int q = 0; q < indexedQuads; ++q)
            for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(uint32_t(q) * 4 + k);
        if (chunked) {
            std::vector<uint16_t> small(idx.begin(), idx.end());
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(small.size() * 2), small.data(), GL_STATIC_DRAW);
        } else {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
        }
    }
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnable(GL_BLEND);
    // Matches the premultiplied texels: the source colour already carries its alpha, so it is
    // added at full strength.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, bunnymark::W, bunnymark::H);
    glClearColor(0.2f, 0.2f, 0.2f, 1);

    std::vector<bunnymark::Bunny> bunnies;
    for (int i = 0; i < n; ++i) bunnies.push_back(bunnymark::start(uint32_t(i)));
    const int perQuad = arrays ? 6 : 4;
    std::vector<float> vertices(size_t(n) * perQuad * 4);
    const float s = float(bunnymark::SIZE);

    bunnymark::FrameTimer timer;
    bool running = true;
    while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) running = false;

        float* v = vertices.data();
        for (auto& b : bunnies) {
            bunnymark::step(b);
            const float x0 = b.x, y0 = b.y, x1 = b.x + s, y1 = b.y + s;
            // Corners run clockwise from the top left, the order the index pattern expects; v is 0
            // at the top because the picture's first row was uploaded first.
            const float quad[4][4] = {{x0, y0, 0, 0}, {x1, y0, 1, 0}, {x1, y1, 1, 1}, {x0, y1, 0, 1}};
            static constexpr int arrayOrder[6] = {0, 1, 2, 0, 2, 3};
            for (int k = 0; k < perQuad; ++k) {
                const float* c = quad[arrays ? arrayOrder[k] : k];
                *v++ = c[0], *v++ = c[1], *v++ = c[2], *v++ = c[3];
            }
        }
        glClear(GL_COLOR_BUFFER_BIT);
        // Specifying the whole store anew lets the driver hand out fresh memory instead of waiting
        // for draws that still read the last frame's.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(),
                     GL_STREAM_DRAW);
        if (chunked) {
            for (int first = 0; first < n; first += CHUNK) {
                const int quads = std::min(CHUNK, n - first);
                // GLES2 draws take no base vertex, so each chunk moves the attribute pointers
                // instead. A quad is 4 vertices of 16 bytes, which puts quad 170 at byte 10 880.
                // With N = 400 the chunks hold 170, 170 and 60 quads.
                const auto offset = reinterpret_cast<const void*>(size_t(first) * 4 * 16);
                glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, offset);
                glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, static_cast<const char*>(offset) + 8);
                glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, nullptr);
            }
        } else {
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(8));
            if (arrays) {
                glDrawArrays(GL_TRIANGLES, 0, n * 6);
            } else {
                glDrawElements(GL_TRIANGLES, n * 6, GL_UNSIGNED_INT, nullptr);
            }
        }
        SDL_GL_SwapWindow(window);
        // Ticking after the swap makes each interval span one whole frame: events, movement,
        // upload, draw and swap.
        if (timer.tick()) running = false;
    }
    std::printf("gles2 %s %d %.3f\n", chunked ? "chunked" : "onebuffer", n, timer.medianMs());

    glDeleteBuffers(2, buffers);
    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
