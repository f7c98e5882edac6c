#pragma once
// GPU textures made from decoded pictures. Upload and deletion happen on the GUI thread only; a texture
// whose last handle is dropped is deleted at the next `collect_released`, which the frame calls before its
// layout, so a texture is never deleted before the frame that drew it has been rendered.
#include <imgui.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/rgba_image.hpp"

struct Texture {
  uint64_t name = 0;  // the backend's texture name (the GL texture object)
  uint32_t width = 0;
  uint32_t height = 0;

  ImTextureID imgui_id() const { return reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(name)); }
};

using TextureHandle = std::shared_ptr<const Texture>;

// What actually talks to the GPU. Swappable so that tests can run without a GL context.
struct TextureBackend {
  // Uploads straight-alpha RGBA pixels with linear filtering, clamped edges and no mipmaps; 0 on failure.
  std::function<uint64_t(const RgbaImage& image, std::string_view label)> upload;
  std::function<void(uint64_t name)> destroy;
};

// The OpenGL backend; needs a current GL context on the calling thread.
TextureBackend gl_texture_backend();

class TextureStore {
 public:
  explicit TextureStore(TextureBackend backend);
  ~TextureStore();
  TextureStore(const TextureStore&) = delete;
  TextureStore& operator=(const TextureStore&) = delete;

  // GUI thread. None when the backend refuses the picture.
  TextureHandle upload(const RgbaImage& image, std::string_view label);
  // GUI thread, once per frame before the layout: deletes the textures released since the last call.
  void collect_released();
  // A probe for tests: textures released and not yet deleted.
  size_t pending_release_count() const;

 private:
  struct Graveyard {
    std::mutex mutex;
    std::vector<uint64_t> names;
  };

  TextureBackend backend_;
  std::shared_ptr<Graveyard> graveyard_ = std::make_shared<Graveyard>();
};

using TextureStoreHandle = std::shared_ptr<TextureStore>;
