#pragma once
// RAII owners for OpenGL objects. Include only where GL is used (it brings in epoxy).
// Each owner deletes its object when it goes, so the owner must go while the object's
// context (or one sharing with it) is current - GlDevice makes its context current
// before its members are destroyed.
#include <epoxy/gl.h>

#include <utility>

template <void (*Delete)(GLuint)>
class GlObject {
public:
    GlObject() = default;
    explicit GlObject(GLuint id)
        : m_id(id)
    {
    }
    ~GlObject() { reset(); }
    GlObject(GlObject &&other) noexcept
        : m_id(std::exchange(other.m_id, 0))
    {
    }
    GlObject &operator=(GlObject &&other) noexcept
    {
        if (this != &other) {
            reset();
            m_id = std::exchange(other.m_id, 0);
        }
        return *this;
    }
    GlObject(const GlObject &) = delete;
    GlObject &operator=(const GlObject &) = delete;

    GLuint id() const { return m_id; }
    explicit operator bool() const { return m_id != 0; }
    void reset()
    {
        if (m_id != 0)
            Delete(m_id);
        m_id = 0;
    }

private:
    GLuint m_id = 0;
};

namespace gldelete {
inline void texture(GLuint id) { glDeleteTextures(1, &id); }
inline void buffer(GLuint id) { glDeleteBuffers(1, &id); }
inline void vertexArray(GLuint id) { glDeleteVertexArrays(1, &id); }
inline void framebuffer(GLuint id) { glDeleteFramebuffers(1, &id); }
inline void renderbuffer(GLuint id) { glDeleteRenderbuffers(1, &id); }
inline void shader(GLuint id) { glDeleteShader(id); }
inline void program(GLuint id) { glDeleteProgram(id); }
} // namespace gldelete

using GlTexture = GlObject<gldelete::texture>;
using GlBuffer = GlObject<gldelete::buffer>;
using GlVertexArray = GlObject<gldelete::vertexArray>;
using GlFramebuffer = GlObject<gldelete::framebuffer>;
using GlRenderbuffer = GlObject<gldelete::renderbuffer>;
using GlShader = GlObject<gldelete::shader>;
using GlProgramObject = GlObject<gldelete::program>;

inline GlTexture makeTexture()
{
    GLuint id = 0;
    glGenTextures(1, &id);
    return GlTexture(id);
}
inline GlBuffer makeBuffer()
{
    GLuint id = 0;
    glGenBuffers(1, &id);
    return GlBuffer(id);
}
inline GlVertexArray makeVertexArray()
{
    GLuint id = 0;
    glGenVertexArrays(1, &id);
    return GlVertexArray(id);
}
inline GlFramebuffer makeFramebuffer()
{
    GLuint id = 0;
    glGenFramebuffers(1, &id);
    return GlFramebuffer(id);
}
inline GlRenderbuffer makeRenderbuffer()
{
    GLuint id = 0;
    glGenRenderbuffers(1, &id);
    return GlRenderbuffer(id);
}
