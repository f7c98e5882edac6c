/*
 * Uploads pictures to OpenGL and defers deleting them: a dropped handle's deleter only queues the
 * texture name in a shared graveyard, and collect_released destroys the queued names through the
 * backend. Deleters hold the graveyard weakly, so a handle outliving its store frees only its
 * Texture record.
 */
#include "platform/texture.hpp"

#include <GL/gl.h>

#include <string>

TextureBackend gl_texture_backend() {
  TextureBackend backend;
  backend.upload = [](const RgbaImage& image, std::string_view) -> uint64_t {
    // The width is widened to size_t before multiplying, so the expected byte count, e.g. 3×2×4 =
    // 24, cannot wrap at 32 bits.
    if (image.width == 0 || image.height == 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
      return 0;
    }
    // Restored afterwards, so the upload leaves the caller's texture binding as it was.
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0) return 0;
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows in the vector are packed with no padding, which alignment 1 and row length 0 describe.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(image.width), static_cast<GLsizei>(image.height),
                 0, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    const bool failed = glGetError() != GL_NO_ERROR;
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    if (failed) {
      glDeleteTextures(1, &name);
      return 0;
    }
    return name;
  };
  backend.destroy = [](uint64_t name) {
    GLuint gl_name = static_cast<GLuint>(name);
    glDeleteTextures(1, &gl_name);
  };
  return backend;
}

TextureStore::TextureStore(TextureBackend backend) : backend_(std::move(backend)) {}

TextureStore::~TextureStore() { collect_released(); }

TextureHandle TextureStore::upload(const RgbaImage& image, std::string_view label) {
  const uint64_t name = backend_.upload(image, label);
  if (name == 0) return nullptr;
  // The deleter only records the name: the drop may happen mid-frame, while a draw list still refers to it.
  std::weak_ptr<Graveyard> graveyard = graveyard_;
  return TextureHandle(new Texture{name, image.width, image.height}, [graveyard](const Texture* texture) {
    if (auto yard = graveyard.lock()) {
      std::lock_guard lock(yard->mutex);
      yard->names.push_back(texture->name);
    }
    delete texture;
  });
}

void TextureStore::collect_released() {
  std::vector<uint64_t> names;
  {
    std::lock_guard lock(graveyard_->mutex);
    // Swapped out under the lock and destroyed after it, so deleters on other threads never wait
    // for GL calls.
    names.swap(graveyard_->names);
  }
  for (uint64_t name : names) backend_.destroy(name);
}

size_t TextureStore::pending_release_count() const {
  std::lock_guard lock(graveyard_->mutex);
  return graveyard_->names.size();
}
