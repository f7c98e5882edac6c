/*
 * Checks that the GL texture backend uploads an RGBA image as a texture of its size with unchanged
 * pixels. It also checks that dropping the last handle deletes the GL texture only at the store's
 * next collect_released. A hidden window supplies the current OpenGL 3.3 core context, and the
 * test skips when there is no display or context. The pixels are read back by attaching the
 * texture to a temporary framebuffer.
 */
#include "platform/texture.hpp"

#define GLFW_INCLUDE_GLEXT
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/test_images.hpp"

namespace {

// A hidden window whose OpenGL 3.3 core context is current for the test's lifetime.
class HiddenGlContext {
 public:
  HiddenGlContext() {
    // Without a display, or when initialisation fails, window_ stays null and operator bool makes
    // the test skip.
    if (!std::getenv("DISPLAY") || !glfwInit()) return;
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    window_ = glfwCreateWindow(64, 64, "texture test", nullptr, nullptr);
    if (window_) glfwMakeContextCurrent(window_);
  }
  ~HiddenGlContext() {
    if (window_) glfwDestroyWindow(window_);
    glfwTerminate();
  }
  explicit operator bool() const { return window_ != nullptr; }

 private:
  GLFWwindow* window_ = nullptr;
};

}  // namespace

TEST(GlTextures, UploadThenDeleteAfterTheLastHandleAtCollection) {
  HiddenGlContext context;
  if (!context) GTEST_SKIP() << "no X display with OpenGL 3.3";
  TextureStore store(gl_texture_backend());
  const RgbaImage image = test_images::gradient(37, 23, true);
  TextureHandle texture = store.upload(image, "https://example.test/poster.png");
  ASSERT_TRUE(texture);
  const auto name = static_cast<GLuint>(texture->name);
  EXPECT_TRUE(glIsTexture(name));
  EXPECT_EQ(texture->width, 37u);
  EXPECT_EQ(texture->height, 23u);

  // The pixels reached the GPU unchanged (straight alpha, no premultiplication).
  std::vector<uint8_t> read_back(image.pixels.size());
  GLuint framebuffer = 0;
  // The framebuffer functions are looked up at run time through GLFW for the context made current
  // above.
  auto gen_framebuffers = reinterpret_cast<void (*)(GLsizei, GLuint*)>(glfwGetProcAddress("glGenFramebuffers"));
  auto bind_framebuffer = reinterpret_cast<void (*)(GLenum, GLuint)>(glfwGetProcAddress("glBindFramebuffer"));
  auto attach = reinterpret_cast<void (*)(GLenum, GLenum, GLenum, GLuint, GLint)>(
      glfwGetProcAddress("glFramebufferTexture2D"));
  auto delete_framebuffers = reinterpret_cast<void (*)(GLsizei, const GLuint*)>(glfwGetProcAddress("glDeleteFramebuffers"));
  gen_framebuffers(1, &framebuffer);
  bind_framebuffer(GL_FRAMEBUFFER, framebuffer);
  attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
  // A pack alignment of 1 keeps the rows in read_back tightly packed, which is the layout
  // image.pixels is compared against.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, 37, 23, GL_RGBA, GL_UNSIGNED_BYTE, read_back.data());
  bind_framebuffer(GL_FRAMEBUFFER, 0);
  delete_framebuffers(1, &framebuffer);
  EXPECT_EQ(read_back, image.pixels);

  texture.reset();
  EXPECT_TRUE(glIsTexture(name));  // a draw list of this frame may still use it
  // Collection deletes the textures whose last handle is gone, so the name is no longer a texture.
  store.collect_released();
  EXPECT_FALSE(glIsTexture(name));

  // An empty image gives a null handle instead of a texture.
  EXPECT_FALSE(store.upload(RgbaImage{}, "empty"));
}
