#pragma once
// A scene entity that plays an Ogg file's Theora video into a texture and draws it as a
// sprite centred on the entity's position. A sound file may play alongside as the movie's
// soundtrack, decoded into memory up front on the audio manager's device; it then sets
// the clock, otherwise the entity manager's scaled frame time does. Options: a chroma key
// that turns one dominant colour transparent, soft edges that fade the picture's border,
// and three end modes (repeat, release the picture, keep the last frame).
//
// Frames are decoded only when the clock passes the current frame's end time, and only the
// last new frame of an update is converted and uploaded (integer-only, straight from the
// decoder's planes into the texture's copy). Created by the script factory
// "CreateMovieEntity" and owned by the entity manager; Stop and Go (focus changes, screens,
// the play field) pause and resume picture and sound. Main thread only.

#include "AudioDevice/OutputStream.h"
#include "Kit/HGE.h"
#include "Quarnel/Audio/MovieReader.h"
#include "Quarnel/Scene/Entity.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class hgeSprite;

namespace PelfroFramework {

class CMovieEntity : public CEntity
{
public:
    // How a frame's pixels are coloured.
    struct SPictureOptions
    {
        bool chromaKey = false;
        int keyChannel = 1; // 0 red, 1 green, 2 blue
        uint8_t keyThreshold = 50;
        uint8_t keyAdd = 10;
        uint8_t keyFull = 200;
        bool softEdges = false;
        int softSizeX = 20;
        int softSizeY = 20;
    };

    CMovieEntity();
    // Performs StopMovie, which releases whatever is still held.
    ~CMovieEntity() override;

    void Update(float elapsed) override;
    void Render() override;
    // The scene's Stop: paused (the manager stops updating, the clock stands still) and the
    // soundtrack stopped with its position kept.
    void Stop() override { Pause(); }
    void Go() override { Resume(); }
    void Pause();
    void Resume();
    // The soundtrack's volume: the audio manager's sound volume, or its music volume.
    virtual void ApplyVolume();

    // -1 when a movie is already playing; 0 when the file cannot be opened or holds no
    // playable Theora stream; 1 when playback started. An empty sound file: no soundtrack.
    int PlayMovie(const std::string& movieFile, const std::string& soundFile);
    void StopMovie();
    bool IsPlaying() const { return m_playing; }
    void SetRepeat(bool repeat) { m_repeat = repeat; }
    // Channels above 2 become 2 (blue).
    void SetAlpha(bool enable, uint8_t channel);
    void SetAlphaSettings(uint8_t threshold, uint8_t add, uint8_t full);
    void SetSoftEdges(bool on) { m_options.softEdges = on; }
    void SetSoftSizeXY(int x, int y);
    void SetUseSfxVolume(bool useSoundVolume);
    void SetDestroyOnEnd(bool destroy) { m_destroyOnEnd = destroy; }

    bool IsRepeating() const { return m_repeat; }
    bool GetDestroyOnEnd() const { return m_destroyOnEnd; }
    bool GetUseSfxVolume() const { return m_useSoundVolume; }
    const SPictureOptions& GetPictureOptions() const { return m_options; }
    const std::string& GetMovieFile() const { return m_movieFile; }
    const std::string& GetSoundFile() const { return m_soundFile; }
    HTEXTURE GetTexture() const { return m_texture; }
    hgeSprite* GetSprite() const { return m_sprite.get(); }
    const audiere::OutputStreamPtr& GetSound() const { return m_sound; }
    double GetClock() const { return m_clock; }
    const CMovieReader& GetReader() const { return m_reader; }
    // Frames converted and uploaded since the movie started.
    int GetUploadedFrames() const { return m_uploadedFrames; }

    // (Y << 16) | (Cb << 8) | Cr.
    static uint32_t PackYCbCr(uint8_t y, uint8_t cb, uint8_t cr) { return uint32_t(y) << 16 | uint32_t(cb) << 8 | cr; }
    // The one-pixel-at-a-time form the fast path below is held to: the packed picture
    // (pic_width x pic_height words, top row first) from the decoded planes, at the picture's
    // offset and with the chroma planes' own subsampling.
    static void PackPicture(const th_ycbcr_buffer planes, const th_info& info, uint32_t* out);
    // One packed pixel as 0xAARRGGBB, with the chroma key applied.
    static DWORD YCbCrToARGB(uint32_t packed, const SPictureOptions& options);
    // The chroma key on an opaque 0xFFRRGGBB colour (nothing when it is off).
    static DWORD ApplyChromaKey(DWORD argb, const SPictureOptions& options);
    // Converts width x height packed pixels into rows of pitch pixels, with soft edges.
    static void ConvertPicture(const uint32_t* packed, int width, int height, DWORD* out, int pitch,
                               const SPictureOptions& options);
    // The decoded planes straight into rows of pitch pixels: the same pixels as PackPicture
    // followed by ConvertPicture, eight at a time where the processor allows.
    static void ConvertPlanes(const th_ycbcr_buffer planes, const th_info& info, DWORD* out, int pitch,
                              const SPictureOptions& options);

private:
    void CloseMovie();
    void Rewind();
    void CreateTexture();
    void OpenSoundtrack();
    // Repeat, release the picture, or keep the last frame.
    void EndOfMovie();
    void ConvertFrame();
    HGE* Kit() const;

    CMovieReader m_reader;
    audiere::OutputStreamPtr m_sound;
    int m_soundSampleRate = 0;
    std::string m_movieFile;
    std::string m_soundFile;
    std::unique_ptr<hgeSprite> m_sprite;
    HTEXTURE m_texture = 0;
    bool m_playing = false;
    bool m_repeat = false;
    bool m_destroyOnEnd = true;
    SPictureOptions m_options;
    double m_clock = 0.0;
    bool m_useSoundVolume = true;
    int m_uploadedFrames = 0;
};

} // namespace PelfroFramework
