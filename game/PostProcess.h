#pragma once
// A full-screen effect: capture() binds an off-screen framebuffer (an RGB texture the size of the
// window and a 16-bit depth buffer) so that the display list draws the frame into it, and the
// view's render hook draws that texture back as one quad through a fragment shader asset. Owns
// its framebuffer, attachments, quad buffer and shader; needs the GL context current throughout.
// A missing or broken shader asset is traced and replaced by a pass-through one.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/Shader.h"
#include "kestrune/platform/display/OpenGLView.h"

class PostProcess : public platform::OpenGLView {
public:
    struct Uniform {
        int32_t id = -1;
        double value = 0;
    };

    explicit PostProcess(const std::string& fragmentShaderId);
    ~PostProcess() override;
    PostProcess(const PostProcess&) = delete;
    PostProcess& operator=(const PostProcess&) = delete;

    static constexpr const char* vertexShader =
        "\n#ifdef GL_ES\n\tprecision mediump float;\n#endif\n\nattribute vec4 aVertex;\n\nattribute vec2 "
        "aTexCoord;\nvarying vec2 vTexCoord;\n\nvoid main() {\n\tvTexCoord = aTexCoord;\n\tgl_Position = "
        "vec4(aVertex.x, aVertex.y, 0.0, 1.0);\n}";
    // Draws the captured frame unchanged; used when the asset does not give a working program.
    static constexpr const char* passThroughShader =
        "#ifdef GL_ES\nprecision mediump float;\n#endif\nvarying vec2 vTexCoord;\nuniform sampler2D "
        "uImage0;\n"
        "void main() {\n\tgl_FragColor = vec4(texture2D(uImage0, vTexCoord).rgb, 1.0);\n}\n";
    // Two triangles covering clip space, (x, y, u, v) per vertex, uv (0, 0) at the bottom left.
    static std::vector<double> get_vertices();

    // GL object names; 0 is none (renderTo 0 is the window's framebuffer).
    uint32_t framebuffer = 0;
    uint32_t renderbuffer = 0;
    uint32_t texture = 0;
    std::shared_ptr<Shader> shader;
    uint32_t buffer = 0;
    uint32_t renderTo = 0;
    uint32_t defaultFramebuffer = 0;
    double time = 0;  // seconds, the sum of Kes::elapsed over the hook's calls
    int32_t vertexSlot = -1;
    int32_t texCoordSlot = -1;
    int32_t imageUniform = -1;
    int32_t resolutionUniform = -1;
    int32_t timeUniform = -1;
    std::map<std::string, Uniform> uniforms;

    // A name the program lacks stores nothing and is looked up again on the next call.
    virtual void setUniform(const std::string& name, double value);
    // The effect whose framebuffer the hook draws into; null is the window.
    virtual std::shared_ptr<PostProcess> set_to(std::shared_ptr<PostProcess> value);
    // Puts the view on the stage: on top, or one below the top child while the console shows.
    virtual void enable(std::shared_ptr<PostProcess> to = nullptr);
    // Replaces texture and depth buffer at Kes::windowWidth x Kes::windowHeight (clamped to what
    // GL allows); a size with a dimension of 0 or less keeps the current ones.
    virtual void rebuild();
    virtual void createRenderbuffer(int32_t width, int32_t height);
    virtual void createTexture(int32_t width, int32_t height);
    // Binds the framebuffer, sets the viewport to the window and clears it.
    virtual void capture();

private:
    void drawFrame();
    bool replaceAttachments();
    void checkFramebuffer();
    bool framebuffersComplete();

    // Whether the frame can meet an incomplete framebuffer, asked of GL only when the answer can
    // have changed: reading GL's errors waits for the GPU to finish in a browser, so the frame
    // reads them only while the captured or the target framebuffer is incomplete.
    bool checked_ = false;
    bool complete_ = true;
    uint32_t checkedTarget_ = 0;
    uint64_t checkedAttachmentChanges_ = 0;
};
