#pragma once
// SDL2 and SDL2_mixer, opened at run time the first time a window, the
// window's input or sound is wanted, instead of linked. Linked, they and the
// sixty-odd libraries they pull in (X11, Wayland, PulseAudio, codecs, ...)
// were loaded and relocated by every process, headless runs and tests
// included: about 17 ms of a 25 ms start.
//
// Include this instead of <SDL.h> / <SDL_mixer.h>. Every function of the two
// lists is then a call through the pointer table that sdl::Load() or
// sdl::LoadMixer() fills in; calling one before a successful Load crashes.
// A function needs its entry in a list and its line in the block of
// redirects at the end: one missing from both fails to link ("undefined
// reference to `SDL_...'" from libsortie.so), one missing from the list only
// fails to compile.
#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

#define SORTIE_SDL_FUNCTIONS(X)                                                                                  \
  X(SDL_InitSubSystem) X(SDL_QuitSubSystem) X(SDL_WasInit) X(SDL_GetError) X(SDL_SetHint) X(SDL_Delay)           \
  X(SDL_GetTicks) X(SDL_GetTicks64) X(SDL_GetPerformanceCounter) X(SDL_GetPerformanceFrequency)                  \
  X(SDL_GetCurrentVideoDriver) X(SDL_CreateWindow) X(SDL_DestroyWindow) X(SDL_GetWindowID) X(SDL_GetWindowSize)  \
  X(SDL_SetWindowTitle) X(SDL_SetWindowFullscreen) X(SDL_GetWindowFlags) X(SDL_ShowWindow) X(SDL_HideWindow)     \
  X(SDL_GetWindowDisplayIndex) X(SDL_GetCurrentDisplayMode) X(SDL_GetDesktopDisplayMode)                         \
  X(SDL_GetWindowDisplayMode) X(SDL_GL_SetAttribute) X(SDL_GL_CreateContext) X(SDL_GL_DeleteContext)             \
  X(SDL_GL_MakeCurrent) X(SDL_GL_SwapWindow) X(SDL_GL_SetSwapInterval) X(SDL_GL_GetSwapInterval)                 \
  X(SDL_GL_GetDrawableSize) X(SDL_GL_GetProcAddress) X(SDL_PollEvent) X(SDL_WaitEventTimeout)                    \
  X(SDL_PumpEvents)                                                                                              \
  X(SDL_SetRelativeMouseMode) X(SDL_StartTextInput) X(SDL_StopTextInput) X(SDL_GetKeyName)                       \
  X(SDL_GetNumTouchDevices) X(SDL_GameControllerOpen) X(SDL_GameControllerClose) X(SDL_GameControllerName)       \
  X(SDL_GameControllerGetJoystick) X(SDL_JoystickInstanceID) X(SDL_IsGameController) X(SDL_NumJoysticks)         \
  X(SDL_IsScreenSaverEnabled) X(SDL_EnableScreenSaver) X(SDL_DisableScreenSaver) X(SDL_GetCurrentAudioDriver)    \
  X(SDL_RWFromFile) X(SDL_OpenAudioDevice) X(SDL_CloseAudioDevice)

#define SORTIE_MIX_FUNCTIONS(X)                                                                        \
  X(Mix_Init) X(Mix_Quit) X(Mix_OpenAudio) X(Mix_CloseAudio) X(Mix_QuerySpec) X(Mix_AllocateChannels)  \
  X(Mix_LoadWAV) X(Mix_LoadWAV_RW) X(Mix_FreeChunk) X(Mix_PlayChannel) X(Mix_PlayChannelTimed)       \
  X(Mix_HaltChannel) X(Mix_Volume) X(Mix_Pause) X(Mix_Resume) X(Mix_Paused) X(Mix_Playing) X(Mix_GroupAvailable)

namespace eng::sdl {

#define SORTIE_SDL_POINTER(name) decltype(&::name) name = nullptr;
struct Api {
  SORTIE_SDL_FUNCTIONS(SORTIE_SDL_POINTER)
  SORTIE_MIX_FUNCTIONS(SORTIE_SDL_POINTER)
};
#undef SORTIE_SDL_POINTER

// The table the calls go through.
extern Api api;

// Opens SDL2 (once per process). False, with `error`, when it cannot be.
bool Load(std::string* error = nullptr);
// Opens SDL2 and SDL2_mixer.
bool LoadMixer(std::string* error = nullptr);

}  // namespace eng::sdl

// The redirects: from here on each name is its entry in the table (except
// in the loader, which fills the table by the real names).
#ifndef SORTIE_SDL_LOADER
#define SDL_InitSubSystem (::eng::sdl::api.SDL_InitSubSystem)
#define SDL_QuitSubSystem (::eng::sdl::api.SDL_QuitSubSystem)
#define SDL_WasInit (::eng::sdl::api.SDL_WasInit)
#define SDL_GetError (::eng::sdl::api.SDL_GetError)
#define SDL_SetHint (::eng::sdl::api.SDL_SetHint)
#define SDL_Delay (::eng::sdl::api.SDL_Delay)
#define SDL_GetTicks (::eng::sdl::api.SDL_GetTicks)
#define SDL_GetTicks64 (::eng::sdl::api.SDL_GetTicks64)
#define SDL_GetPerformanceCounter (::eng::sdl::api.SDL_GetPerformanceCounter)
#define SDL_GetPerformanceFrequency (::eng::sdl::api.SDL_GetPerformanceFrequency)
#define SDL_GetCurrentVideoDriver (::eng::sdl::api.SDL_GetCurrentVideoDriver)
#define SDL_CreateWindow (::eng::sdl::api.SDL_CreateWindow)
#define SDL_DestroyWindow (::eng::sdl::api.SDL_DestroyWindow)
#define SDL_GetWindowID (::eng::sdl::api.SDL_GetWindowID)
#define SDL_GetWindowSize (::eng::sdl::api.SDL_GetWindowSize)
#define SDL_SetWindowTitle (::eng::sdl::api.SDL_SetWindowTitle)
#define SDL_SetWindowFullscreen (::eng::sdl::api.SDL_SetWindowFullscreen)
#define SDL_GetWindowFlags (::eng::sdl::api.SDL_GetWindowFlags)
#define SDL_ShowWindow (::eng::sdl::api.SDL_ShowWindow)
#define SDL_HideWindow (::eng::sdl::api.SDL_HideWindow)
#define SDL_GetWindowDisplayIndex (::eng::sdl::api.SDL_GetWindowDisplayIndex)
#define SDL_GetCurrentDisplayMode (::eng::sdl::api.SDL_GetCurrentDisplayMode)
#define SDL_GetDesktopDisplayMode (::eng::sdl::api.SDL_GetDesktopDisplayMode)
#define SDL_GetWindowDisplayMode (::eng::sdl::api.SDL_GetWindowDisplayMode)
#define SDL_GL_SetAttribute (::eng::sdl::api.SDL_GL_SetAttribute)
#define SDL_GL_CreateContext (::eng::sdl::api.SDL_GL_CreateContext)
#define SDL_GL_DeleteContext (::eng::sdl::api.SDL_GL_DeleteContext)
#define SDL_GL_MakeCurrent (::eng::sdl::api.SDL_GL_MakeCurrent)
#define SDL_GL_SwapWindow (::eng::sdl::api.SDL_GL_SwapWindow)
#define SDL_GL_SetSwapInterval (::eng::sdl::api.SDL_GL_SetSwapInterval)
#define SDL_GL_GetSwapInterval (::eng::sdl::api.SDL_GL_GetSwapInterval)
#define SDL_GL_GetDrawableSize (::eng::sdl::api.SDL_GL_GetDrawableSize)
#define SDL_GL_GetProcAddress (::eng::sdl::api.SDL_GL_GetProcAddress)
#define SDL_PollEvent (::eng::sdl::api.SDL_PollEvent)
#define SDL_WaitEventTimeout (::eng::sdl::api.SDL_WaitEventTimeout)
#define SDL_PumpEvents (::eng::sdl::api.SDL_PumpEvents)
#define SDL_SetRelativeMouseMode (::eng::sdl::api.SDL_SetRelativeMouseMode)
#define SDL_StartTextInput (::eng::sdl::api.SDL_StartTextInput)
#define SDL_StopTextInput (::eng::sdl::api.SDL_StopTextInput)
#define SDL_GetKeyName (::eng::sdl::api.SDL_GetKeyName)
#define SDL_GetNumTouchDevices (::eng::sdl::api.SDL_GetNumTouchDevices)
#define SDL_GameControllerOpen (::eng::sdl::api.SDL_GameControllerOpen)
#define SDL_GameControllerClose (::eng::sdl::api.SDL_GameControllerClose)
#define SDL_GameControllerName (::eng::sdl::api.SDL_GameControllerName)
#define SDL_GameControllerGetJoystick (::eng::sdl::api.SDL_GameControllerGetJoystick)
#define SDL_JoystickInstanceID (::eng::sdl::api.SDL_JoystickInstanceID)
#define SDL_IsGameController (::eng::sdl::api.SDL_IsGameController)
#define SDL_NumJoysticks (::eng::sdl::api.SDL_NumJoysticks)
#define SDL_IsScreenSaverEnabled (::eng::sdl::api.SDL_IsScreenSaverEnabled)
#define SDL_EnableScreenSaver (::eng::sdl::api.SDL_EnableScreenSaver)
#define SDL_DisableScreenSaver (::eng::sdl::api.SDL_DisableScreenSaver)
#define SDL_GetCurrentAudioDriver (::eng::sdl::api.SDL_GetCurrentAudioDriver)
#define SDL_RWFromFile (::eng::sdl::api.SDL_RWFromFile)
#define SDL_OpenAudioDevice (::eng::sdl::api.SDL_OpenAudioDevice)
#define SDL_CloseAudioDevice (::eng::sdl::api.SDL_CloseAudioDevice)
#define Mix_Init (::eng::sdl::api.Mix_Init)
#define Mix_Quit (::eng::sdl::api.Mix_Quit)
#define Mix_OpenAudio (::eng::sdl::api.Mix_OpenAudio)
#define Mix_CloseAudio (::eng::sdl::api.Mix_CloseAudio)
#define Mix_QuerySpec (::eng::sdl::api.Mix_QuerySpec)
#define Mix_AllocateChannels (::eng::sdl::api.Mix_AllocateChannels)
#define Mix_LoadWAV (::eng::sdl::api.Mix_LoadWAV)
#define Mix_LoadWAV_RW (::eng::sdl::api.Mix_LoadWAV_RW)
#define Mix_FreeChunk (::eng::sdl::api.Mix_FreeChunk)
#define Mix_PlayChannel (::eng::sdl::api.Mix_PlayChannel)
#define Mix_PlayChannelTimed (::eng::sdl::api.Mix_PlayChannelTimed)
#define Mix_HaltChannel (::eng::sdl::api.Mix_HaltChannel)
#define Mix_Volume (::eng::sdl::api.Mix_Volume)
#define Mix_Pause (::eng::sdl::api.Mix_Pause)
#define Mix_Resume (::eng::sdl::api.Mix_Resume)
#define Mix_Paused (::eng::sdl::api.Mix_Paused)
#define Mix_Playing (::eng::sdl::api.Mix_Playing)
#define Mix_GroupAvailable (::eng::sdl::api.Mix_GroupAvailable)
#endif  // SORTIE_SDL_LOADER
