#include "ui/widgets/text_field.hpp"

#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cstring>

namespace {

// The bytes that pasting `clipboard` adds to a field with `flags`: its characters as the field takes
// them (control characters are dropped, but for a line break or tab the flags allow), counted no
// further than just past `enough`.
size_t pasted_bytes(const char* clipboard, ImGuiInputTextFlags flags, size_t enough) {
  size_t bytes = 0;
  for (const char* at = clipboard; *at != '\0' && bytes <= enough;) {
    unsigned int c = 0;
    at += ImTextCharFromUtf8(&c, at, nullptr);
    if (c == 0) break;
    const bool taken = c >= 0x20 ? c <= IM_UNICODE_CODEPOINT_MAX
                                 : (c == '\n' && (flags & ImGuiInputTextFlags_Multiline)) ||
                                       (c == '\t' && (flags & ImGuiInputTextFlags_AllowTabInput));
    if (!taken) continue;
    const ImWchar wide[] = {static_cast<ImWchar>(c)};
    bytes += static_cast<size_t>(ImTextCountUtf8BytesFromStr(wide, wide + 1));
  }
  return bytes;
}

// Whether the field `id` holds the keyboard and is asked this frame to paste more than fits into
// `longest` bytes in place of its selection. The toolkit would delete the selection and then refuse
// the paste, losing what was selected.
bool paste_too_long(ImGuiID id, size_t longest, ImGuiInputTextFlags flags) {
  const ImGuiContext& g = *ImGui::GetCurrentContext();
  const ImGuiInputTextState* state = ImGui::GetInputTextState(id);
  if (g.ActiveId != id || g.ActiveIdIsJustActivated || state == nullptr || (flags & ImGuiInputTextFlags_ReadOnly))
    return false;
  const ImGuiIO& io = g.IO;
  const ImGuiKeyModFlags shortcut = io.ConfigMacOSXBehaviors ? ImGuiKeyModFlags_Super : ImGuiKeyModFlags_Ctrl;
  const bool paste = (io.KeyMods == shortcut && ImGui::IsKeyPressedMap(ImGuiKey_V)) ||
                     (io.KeyMods == ImGuiKeyModFlags_Shift && ImGui::IsKeyPressedMap(ImGuiKey_Insert));
  if (!paste) return false;
  const char* clipboard = ImGui::GetClipboardText();
  if (clipboard == nullptr) return false;
  const int from = std::clamp(std::min(state->Stb.select_start, state->Stb.select_end), 0, state->CurLenW);
  const int to = std::clamp(std::max(state->Stb.select_start, state->Stb.select_end), 0, state->CurLenW);
  const auto selected = static_cast<size_t>(ImTextCountUtf8BytesFromStr(state->TextW.Data + from, state->TextW.Data + to));
  const size_t kept = static_cast<size_t>(state->CurLenA) - std::min(selected, static_cast<size_t>(state->CurLenA));
  const size_t room = longest > kept ? longest - kept : 0;
  return pasted_bytes(clipboard, flags, room) > room;
}

const char* empty_clipboard(void*) { return ""; }

}  // namespace

bool text_field(const char* label, std::string& text, const char* hint, ImGuiInputTextFlags flags) {
  if (hint) return ImGui::InputTextWithHint(label, hint, &text, flags);
  return ImGui::InputText(label, &text, flags);
}

BoundedEdit bounded_text_field(const char* label, std::string& text, size_t longest, const char* hint,
                               ImGuiInputTextFlags flags) {
  // The field edits the string's own bytes in a buffer of fixed size, which ImGui never grows: it
  // refuses any insertion that would not fit.
  const size_t length = text.size();
  const size_t capacity = std::max(longest, length) + 1;
  flags &= ~ImGuiInputTextFlags_CallbackResize;
  BoundedEdit edit;
  // A paste that cannot fit is refused here, before the field deletes the selection it would replace:
  // the field is shown an empty clipboard, which it ignores.
  edit.refused = paste_too_long(ImGui::GetID(label), capacity - 1, flags);
  ImGuiIO& io = ImGui::GetIO();
  const auto clipboard_reader = io.GetClipboardTextFn;
  if (edit.refused) io.GetClipboardTextFn = empty_clipboard;
  text.resize(capacity, '\0');
  edit.changed = hint ? ImGui::InputTextWithHint(label, hint, text.data(), capacity, flags)
                      : ImGui::InputText(label, text.data(), capacity, flags);
  text.resize(edit.changed ? std::strlen(text.c_str()) : length);
  io.GetClipboardTextFn = clipboard_reader;
  return edit;
}
