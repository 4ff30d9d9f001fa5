#include "game/PostProcess.h"

#include <algorithm>

#include "kestrune/engine/Kes.h"
#include "kestrune/engine/debug/Console.h"
#include "kestrune/platform/app/Assets.h"
#include "kestrune/platform/display/Stage.h"
#include "kestrune/platform/gl/GL.h"
#include "kestrune/platform/runtime/DecodeError.h"
#include "kestrune/platform/runtime/Trace.h"

namespace {

// The caller passes the line, so a trace can report a fixed position that does not move with the
// code here.
void traceAt(const std::string& message, int32_t line, const char* method) {
    platform::trace(message, platform::PosInfos{"PostProcess", line, "PostProcess", method});
}

// Counts the new attachments and the deletions of every effect, since one effect can draw into
// another's framebuffer: completeness is asked again after one.
uint64_t attachmentChanges = 0;

}  // namespace

PostProcess::PostProcess(const std::string& fragmentShaderId) {
    KES_GL(glGenFramebuffers(1, &framebuffer));
    replaceAttachments();
    checkFramebuffer();

    // The attribute pointers in drawFrame declare GL_FLOAT, so the doubles are narrowed before the
    // upload: 6 vertices of 4 values make 24 floats, 96 bytes.
    const std::vector<double> quad = get_vertices();
    const std::vector<GLfloat> data(quad.begin(), quad.end());
    KES_GL(glGenBuffers(1, &buffer));
    KES_GL(glBindBuffer(GL_ARRAY_BUFFER, buffer));
    KES_GL(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(GLfloat)), data.data(),
                        GL_STATIC_DRAW));
    KES_GL(glBindBuffer(GL_ARRAY_BUFFER, 0));

    // Without a working program every frame would show only the clear colour.
    std::optional<std::string> source;
    // Holds the decoder's message, so that an asset that exists but cannot be decoded is reported
    // differently from one that is missing.
    std::string unreadable;
    try {
        source = platform::Assets::getText(fragmentShaderId);
    } catch (const platform::DecodeError& e) {
        unreadable = e.what();
    }
    if (source)
        shader =
            std::make_shared<Shader>(std::vector<Shader::Source>{{vertexShader, false}, {*source, true}});
    // The order of the test matters: without a source no shader was made, and get_linked() would
    // be called on a null pointer.
    if (!source || !shader->get_linked()) {
        std::string problem = source               ? "The shader \"" + fragmentShaderId + "\" does not build"
                              : unreadable.empty() ? "No shader asset \"" + fragmentShaderId + "\""
                                                   : unreadable;
        traceAt(problem + "; the frame is drawn unchanged", __LINE__, "new");
        shader = std::make_shared<Shader>(
            std::vector<Shader::Source>{{vertexShader, false}, {passThroughShader, true}});
    }

    // Locations belong to one linked program, so they are read only after the choice between asset
    // and fallback is final. The fallback declares neither uTime nor uResolution; those become -1,
    // which glUniform calls silently ignore.
    imageUniform = shader->uniform("uImage0");
    timeUniform = shader->uniform("uTime");
    resolutionUniform = shader->uniform("uResolution");
    vertexSlot = shader->attribute("aVertex");
    texCoordSlot = shader->attribute("aTexCoord");

    // The hook is kept by the view itself, so it captures a plain this; a shared pointer to the
    // effect would be a cycle that keeps it alive forever.
    render = [this](const platform::Rectangle&) { drawFrame(); };
}

PostProcess::~PostProcess() {
    ++attachmentChanges;
    if (buffer != 0) KES_GL(glDeleteBuffers(1, &buffer));
    if (texture != 0) KES_GL(glDeleteTextures(1, &texture));
    if (renderbuffer != 0) KES_GL(glDeleteRenderbuffers(1, &renderbuffer));
    if (framebuffer != 0) KES_GL(glDeleteFramebuffers(1, &framebuffer));
}

std::vector<double> PostProcess::get_vertices() {
    return {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, -1, 1, 0, 1, 1, 1, 1, -1, 1, 0, 1};
}

// The location is looked up once per name and cached with the value; later calls only overwrite
// the value. Nothing goes to GL here, since glUniform writes to the program in use, and that is
// set only inside drawFrame.
void PostProcess::setUniform(const std::string& name, double value) {
    auto it = uniforms.find(name);
    if (it != uniforms.end()) {
        it->second.value = value;
        return;
    }
    const int32_t id = shader->uniform(name);
    if (id != -1) uniforms[name] = Uniform{id, value};
}

// Keeps the target's framebuffer name, not the pointer, so the caller must keep that effect alive
// while this one draws into it. A rebuild() of the target does not disturb the link, because only
// its attachments change.
std::shared_ptr<PostProcess> PostProcess::set_to(std::shared_ptr<PostProcess> value) {
    renderTo = value ? value->framebuffer : defaultFramebuffer;
    return value;
}

void PostProcess::enable(std::shared_ptr<PostProcess> to) {
    if (platform::Stage* stage = kestrune::Kes::stage) {
        int32_t n = stage->get_numChildren();
        // With 3 children and the console showing, the index is 2, which puts the view just under
        // the top child. The max below covers an empty stage, where the index would be -1.
        if (kestrune::Kes::get_console()->get_visible()) n -= 1;
        stage->addChildAt(sharedAs<PostProcess>(), std::max(n, 0));
    }
    set_to(std::move(to));
}

void PostProcess::rebuild() {
    // A refused size leaves the attachments as they were, so there is nothing new to check.
    if (replaceAttachments()) checkFramebuffer();
}

bool PostProcess::replaceAttachments() {
    // A minimised window reports 0 x 0: an empty attachment would leave the framebuffer incomplete.
    if (kestrune::Kes::windowWidth <= 0 || kestrune::Kes::windowHeight <= 0) return false;
    GLint maxTexture = 0, maxRenderbuffer = 0;
    KES_GL(glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture));
    KES_GL(glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer));
    // One limit serves both attachments because ES 2.0 wants them equal in size for a complete
    // framebuffer. With limits of 4096 and 8192, a 5000 x 3000 window gets 4096 x 3000 for both.
    const int32_t limit = std::min(maxTexture, maxRenderbuffer);
    const int32_t width = std::min(kestrune::Kes::windowWidth, limit);
    const int32_t height = std::min(kestrune::Kes::windowHeight, limit);

    // Must stay bound until both create calls are done: they attach to whichever framebuffer is
    // bound, not to one they are given.
    KES_GL(glBindFramebuffer(GL_FRAMEBUFFER, framebuffer));
    if (texture != 0) KES_GL(glDeleteTextures(1, &texture));
    if (renderbuffer != 0) KES_GL(glDeleteRenderbuffers(1, &renderbuffer));
    texture = renderbuffer = 0;
    createTexture(width, height);
    createRenderbuffer(width, height);
    KES_GL(glBindFramebuffer(GL_FRAMEBUFFER, 0));
    return true;
}

// Only reports: an incomplete framebuffer is traced and the program goes on. The status is that of
// the bound framebuffer, so it is read before the window's is bound again.
void PostProcess::checkFramebuffer() {
    KES_GL(glBindFramebuffer(GL_FRAMEBUFFER, framebuffer));
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    KES_GL(glBindFramebuffer(GL_FRAMEBUFFER, 0));
    switch (status) {
        case GL_FRAMEBUFFER_COMPLETE:
            break;
        case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT:
            traceAt("FRAMEBUFFER_INCOMPLETE_ATTACHMENT", 63, "new");
            break;
        case GL_FRAMEBUFFER_UNSUPPORTED:
            traceAt("GL_FRAMEBUFFER_UNSUPPORTED", 65, "new");
            break;
        default:
            traceAt("Check frame buffer: " + std::to_string(status), 68, "new");
            break;
    }
}

void PostProcess::createTexture(int32_t width, int32_t height) {
    ++attachmentChanges;
    KES_GL(glGenTextures(1, &texture));
    KES_GL(glBindTexture(GL_TEXTURE_2D, texture));
    KES_GL(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr));
    KES_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
    KES_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
    KES_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
    KES_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
    KES_GL(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0));
}

void PostProcess::createRenderbuffer(int32_t width, int32_t height) {
    ++attachmentChanges;
    KES_GL(glGenRenderbuffers(1, &renderbuffer));
    KES_GL(glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer));
    KES_GL(glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height));
    KES_GL(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffer));
}

// Leaves the framebuffer bound on return, which is what sends the following drawing into the
// texture.
void PostProcess::capture() {
    KES_GL(glBindFramebuffer(GL_FRAMEBUFFER, framebuffer));
    KES_GL(glViewport(0, 0, kestrune::Kes::windowWidth, kestrune::Kes::windowHeight));
    KES_GL(glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
}

// ES 2.0 has no fixed-function texturing, so glEnable/glDisable(GL_TEXTURE_2D) are left out: they
// would only raise INVALID_ENUM every frame. A location of -1 (a name the shader lacks) is not a
// valid attribute index either.
// Its calls are not checked one by one: while a framebuffer it meets is incomplete, the frame
// reads every pending error at its end, where a framebuffer error is traced.
void PostProcess::drawFrame() {
    time += kestrune::Kes::elapsed;
    glBindFramebuffer(GL_FRAMEBUFFER, renderTo);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(shader->program);
    if (vertexSlot >= 0) glEnableVertexAttribArray(static_cast<GLuint>(vertexSlot));
    if (texCoordSlot >= 0) glEnableVertexAttribArray(static_cast<GLuint>(texCoordSlot));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (vertexSlot >= 0) {
        glVertexAttribPointer(static_cast<GLuint>(vertexSlot), 2, GL_FLOAT, GL_FALSE, 16, nullptr);
    }
    if (texCoordSlot >= 0) {
        glVertexAttribPointer(static_cast<GLuint>(texCoordSlot), 2, GL_FLOAT, GL_FALSE, 16,
                              reinterpret_cast<const void*>(8));
    }
    glUniform1i(imageUniform, 0);
    glUniform1f(timeUniform, static_cast<GLfloat>(time));
    glUniform2f(resolutionUniform, static_cast<GLfloat>(kestrune::Kes::windowWidth),
                static_cast<GLfloat>(kestrune::Kes::windowHeight));
    for (const auto& [name, uniform] : uniforms) glUniform1f(uniform.id, static_cast<GLfloat>(uniform.value));
    glDrawArrays(GL_TRIANGLES, 0, 6);

    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (vertexSlot >= 0) glDisableVertexAttribArray(static_cast<GLuint>(vertexSlot));
    if (texCoordSlot >= 0) glDisableVertexAttribArray(static_cast<GLuint>(texCoordSlot));
    glUseProgram(0);

    // Drawing into or from complete framebuffers raises no framebuffer error, and every other
    // error is dropped unread, so there is nothing to ask GL for.
    if (framebuffersComplete()) return;
    // GL hands pending errors back one per call in no set order, so read them all: an unrelated
    // one first must not hide the framebuffer error. The bound stops a lost context from looping.
    bool invalidFramebuffer = false;
    for (int i = 0; i < 64; ++i) {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR) break;
        if (error == GL_INVALID_FRAMEBUFFER_OPERATION) invalidFramebuffer = true;
    }
    if (invalidFramebuffer) traceAt("INVALID_FRAMEBUFFER_OPERATION!!", 233, "render");
}

bool PostProcess::framebuffersComplete() {
    // Completeness changes only with another target or with new attachments; attachments that
    // code outside the effects gives a target are not seen. The target is bound (the frame
    // leaves it bound).
    if (checked_ && checkedTarget_ == renderTo && checkedAttachmentChanges_ == attachmentChanges)
        return complete_;
    complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete_ && framebuffer != renderTo) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, renderTo);
    }
    checked_ = true;
    checkedTarget_ = renderTo;
    checkedAttachmentChanges_ = attachmentChanges;
    return complete_;
}
