#pragma once
// Build options of Dear ImGui for this program, included by imgui.h.
//
// The current context is the calling thread's own: the font atlas is built on a thread of its own while
// the window thread already has a context, and ImGui counts every allocation in the current context.
// `__thread` rather than `thread_local`: a constant-initialised variable that every use reaches directly,
// which also makes the linker take its definition from the library.
struct ImGuiContext;
extern __thread ImGuiContext* kaldora_imgui_context;
#define GImGui kaldora_imgui_context
