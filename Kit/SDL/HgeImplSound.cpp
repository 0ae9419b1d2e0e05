// The kit's own sound operations: kept for the interface's order and always failing, since
// all audio goes through the audio device adapter.
#include "Kit/SDL/HgeImpl.h"

// A handle of 0 is the failure value for loads and plays alike. The parameters are unnamed because
// nothing reads them, so neither a filename nor a memory size is checked.
HEFFECT HGE_Impl::Effect_Load(const char*, DWORD)
{
    return 0;
}
void HGE_Impl::Effect_Free(HEFFECT) {}
HCHANNEL HGE_Impl::Effect_Play(HEFFECT)
{
    return 0;
}
HCHANNEL HGE_Impl::Effect_PlayEx(HEFFECT, int, int, float, bool)
{
    return 0;
}
HMUSIC HGE_Impl::Music_Load(const char*, DWORD)
{
    return 0;
}
void HGE_Impl::Music_Free(HMUSIC) {}
HCHANNEL HGE_Impl::Music_Play(HMUSIC, bool, int, int, int)
{
    return 0;
}
void HGE_Impl::Music_SetAmplification(HMUSIC, int) {}
// Numeric queries answer -1 and not 0, because 0 could be read as a real amplification, volume or
// length.
int HGE_Impl::Music_GetAmplification(HMUSIC)
{
    return -1;
}
int HGE_Impl::Music_GetLength(HMUSIC)
{
    return -1;
}
void HGE_Impl::Music_SetPos(HMUSIC, int, int) {}
// Neither output is written, so a caller must test the result before reading its two variables.
bool HGE_Impl::Music_GetPos(HMUSIC, int*, int*)
{
    return false;
}
void HGE_Impl::Music_SetInstrVolume(HMUSIC, int, int) {}
int HGE_Impl::Music_GetInstrVolume(HMUSIC, int)
{
    return -1;
}
void HGE_Impl::Music_SetChannelVolume(HMUSIC, int, int) {}
int HGE_Impl::Music_GetChannelVolume(HMUSIC, int)
{
    return -1;
}
// The stream group follows the same pattern: the load and the play give 0, and freeing does
// nothing, so any handle may be passed.
HSTREAM HGE_Impl::Stream_Load(const char*, DWORD)
{
    return 0;
}
void HGE_Impl::Stream_Free(HSTREAM) {}
HCHANNEL HGE_Impl::Stream_Play(HSTREAM, bool, int)
{
    return 0;
}
void HGE_Impl::Channel_SetPanning(HCHANNEL, int) {}
void HGE_Impl::Channel_SetVolume(HCHANNEL, int) {}
void HGE_Impl::Channel_SetPitch(HCHANNEL, float) {}
void HGE_Impl::Channel_Pause(HCHANNEL) {}
void HGE_Impl::Channel_Resume(HCHANNEL) {}
void HGE_Impl::Channel_Stop(HCHANNEL) {}
void HGE_Impl::Channel_PauseAll() {}
void HGE_Impl::Channel_ResumeAll() {}
void HGE_Impl::Channel_StopAll() {}
// Code that waits for a channel to end by polling this sees it as finished at once.
bool HGE_Impl::Channel_IsPlaying(HCHANNEL)
{
    return false;
}
// Length and position use -1.0f for the same reason as the integer queries: 0 would be a
// legitimate time.
float HGE_Impl::Channel_GetLength(HCHANNEL)
{
    return -1.0f;
}
float HGE_Impl::Channel_GetPos(HCHANNEL)
{
    return -1.0f;
}
void HGE_Impl::Channel_SetPos(HCHANNEL, float) {}
void HGE_Impl::Channel_SlideTo(HCHANNEL, float, int, int, float) {}
// No slide is ever started by Channel_SlideTo, so none is reported as running.
bool HGE_Impl::Channel_IsSliding(HCHANNEL)
{
    return false;
}
