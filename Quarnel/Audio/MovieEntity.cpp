/*
 * Plays a Theora video on a textured sprite, with an optional soundtrack. PlayMovie opens the
 * file, makes the texture and starts the sound. Update then compares the movie clock with the
 * reader's frame time, decodes packets until the video has caught up, and converts the newest
 * frame into the texture that Render draws. The sound's position is the clock when there is sound;
 * otherwise elapsed time is summed. At the end the movie rewinds, closes or keeps its last
 * picture, depending on two flags.
 */
#include "Quarnel/Audio/MovieEntity.h"

#include "AudioDevice/AudioApi.h"
#include "Kit/hgeSprite.h"
#include "Platform/PathResolver.h"
#include "Quarnel/Audio/AudioManager.h"
#include "Quarnel/Core/Engine.h"
#include "Quarnel/Core/GameLog.h"
#include "Quarnel/Core/Script/HtmlText.h"
#include "Quarnel/Render/ColorString.h"

#include <algorithm>

namespace PelfroFramework {

namespace {

const char kCantOpen[] = "Can't open movie file: ";
const char kNoTheora[] = "Can't find theora stream in file: ";
const char kCantLock[] = "Theora: Can't lock texture";

inline int Clamp255(int v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

} // namespace

CMovieEntity::CMovieEntity() = default;

CMovieEntity::~CMovieEntity()
{
    StopMovie();
}

HGE* CMovieEntity::Kit() const
{
    return GetEngine() ? GetEngine()->GetKit() : nullptr;
}

// Returns 1 when the movie has started, 0 when the file cannot be used, and -1 when a movie is
// already playing, which is left alone.
int CMovieEntity::PlayMovie(const std::string& movieFile, const std::string& soundFile)
{
    if (m_playing)
        return -1;
    // An ended movie whose last frame is still shown goes before the new one opens.
    CloseMovie();
    CMovieReader::EOpenResult opened = m_reader.Open(movieFile);
    if (opened == CMovieReader::kCannotOpen) {
        CGameLog::Warning(kCantOpen + EscapeHtml(movieFile));
        return 0;
    }
    m_movieFile = movieFile;
    m_soundFile = soundFile;
    if (opened != CMovieReader::kOpened) {
        CGameLog::Warning(kNoTheora + EscapeHtml(movieFile));
        CloseMovie();
        return 0;
    }
    CreateTexture();
    OpenSoundtrack();
    m_playing = true;
    m_clock = 0.0;
    m_uploadedFrames = 0;
    return 1;
}

void CMovieEntity::CreateTexture()
{
    const th_info& info = *m_reader.GetInfo();
    // The reader checked both against the kit's largest texture side.
    int width = int(CMovieReader::TextureWidth(info));
    int height = int(CMovieReader::TextureHeight(info));
    HGE* kit = Kit();
    if (m_texture && kit)
        kit->Texture_Free(m_texture);
    m_texture = kit ? kit->Texture_Create(width, height) : 0;
    m_sprite = std::make_unique<hgeSprite>(m_texture, 0.0f, 0.0f, float(width), float(height));
    m_sprite->SetHotSpot(float(width / 2), float(height / 2));
}

// An early return leaves m_sound null, and the movie then runs silently on the summed frame time,
// so a missing or unreadable soundtrack does not stop the picture.
void CMovieEntity::OpenSoundtrack()
{
    CAudioManager* audio = GetEngine() ? GetEngine()->GetAudioManager() : nullptr;
    if (m_soundFile.empty() || !audio || !audio->HasDevice())
        return;
    audiere::SampleSourcePtr source = audiere::OpenSampleSource(ResolvePath(m_soundFile).c_str(), audiere::FF_AUTODETECT);
    if (!source)
        return;
    int channels = 0, rate = 0;
    audiere::SampleFormat format;
    source->getFormat(channels, rate, format);
    if (rate <= 0)
        return; // no clock can come from it
    m_soundSampleRate = rate;
    // Not streamed: the whole soundtrack is decoded into memory now.
    m_sound = audiere::OpenSound(audio->GetDevice(), source, false);
    if (!m_sound)
        return;
    m_sound->setRepeat(false);
    m_sound->play();
    ApplyVolume();
}

void CMovieEntity::ApplyVolume()
{
    CAudioManager* audio = GetEngine() ? GetEngine()->GetAudioManager() : nullptr;
    if (!m_sound || !audio)
        return;
    m_sound->setVolume(m_useSoundVolume ? audio->GetSoundVolume() : audio->GetMusicVolume());
}

void CMovieEntity::StopMovie()
{
    // Whatever is still held goes: a playing movie, an ended one whose last frame is kept,
    // or one kept while the end mode was changed afterwards.
    if (m_playing || m_reader.IsOpen() || m_sound || m_sprite || m_texture)
        CloseMovie();
    m_playing = false;
}

// Leaves m_playing to the callers, which must see that it is false once the reader is closed.
void CMovieEntity::CloseMovie()
{
    m_reader.Close();
    if (m_sound) {
        m_sound->stop();
        m_sound = nullptr;
    }
    // The sprite refers to the texture, so it goes before the texture is freed.
    m_sprite.reset();
    if (m_texture) {
        if (HGE* kit = Kit())
            kit->Texture_Free(m_texture);
        m_texture = 0;
    }
    m_clock = 0.0;
}

// Sound, clock and reader go back to the start together, since Update measures the reader's time
// against the other two.
void CMovieEntity::Rewind()
{
    if (m_sound) {
        m_sound->reset();
        m_sound->play();
    }
    m_clock = 0.0;
    // This can fail as on a first open, for instance when the file has gone; the movie then closes
    // instead of repeating.
    CMovieReader::EOpenResult opened = m_reader.Rewind();
    if (opened == CMovieReader::kOpened)
        return;
    CGameLog::Warning((opened == CMovieReader::kCannotOpen ? kCantOpen : kNoTheora) + EscapeHtml(m_movieFile));
    CloseMovie();
    m_playing = false;
}

void CMovieEntity::Pause()
{
    // To Update, a stopped stream looks like an ended one, so no update may reach the movie while
    // it is paused. The stream keeps its position, and Resume plays on from there.
    CEntity::Stop();
    if (m_playing && m_sound)
        m_sound->stop();
}

void CMovieEntity::Resume()
{
    CEntity::Go();
    if (m_playing && m_sound)
        m_sound->play();
}

void CMovieEntity::SetAlpha(bool enable, uint8_t channel)
{
    m_options.chromaKey = enable;
    // Limited to 2 because the value picks red, green or blue (0, 1, 2) in ApplyChromaKey.
    m_options.keyChannel = std::min<int>(channel, 2);
}

void CMovieEntity::SetAlphaSettings(uint8_t threshold, uint8_t add, uint8_t full)
{
    m_options.keyThreshold = threshold;
    m_options.keyAdd = add;
    m_options.keyFull = full;
}

void CMovieEntity::SetSoftSizeXY(int x, int y)
{
    m_options.softSizeX = x;
    m_options.softSizeY = y;
}

void CMovieEntity::SetUseSfxVolume(bool useSoundVolume)
{
    m_useSoundVolume = useSoundVolume;
    ApplyVolume();
}

void CMovieEntity::Update(float elapsed)
{
    if (!m_playing)
        return;
    m_clock += elapsed;
    double t = m_clock;
    bool soundEnded = false;
    if (m_sound) {
        t = double(m_sound->getPosition()) / m_soundSampleRate;
        // The end of the sound ends the movie: the loop below then runs through all remaining
        // packets in this one update. With 10 seconds of sound and 12 of video, the last 2 seconds
        // are not played, and at most their final frame is shown.
        if (!m_sound->isPlaying()) {
            t = double(m_sound->getLength()) / m_soundSampleRate;
            soundEnded = true;
        }
        ApplyVolume();
    }
    double frameTime = m_reader.GranuleTime();
    if (frameTime >= t && !soundEnded)
        return;
    // A new frame followed by duplicates in the same update is still the one to show.
    bool newFrame = false;
    // A late update skips pictures. At 25 frames a second, with the frame time at 0.40 and t at
    // 0.50, it decodes the frames ending at 0.44, 0.48 and 0.52 and converts just the newest.
    while (frameTime < t || soundEnded) {
        ogg_packet packet;
        if (!m_reader.NextVideoPacket(&packet)) {
            // The true last frame stays on screen (or shows once before the rewind).
            if (newFrame && (m_repeat || !m_destroyOnEnd))
                ConvertFrame();
            EndOfMovie();
            // EndOfMovie may have closed or rewound the reader, so the loop must not go on with
            // it.
            return;
        }
        if (m_reader.DecodePacket(&packet) == 0)
            newFrame = true;
        frameTime = m_reader.FrameEndTime();
    }
    if (newFrame)
        ConvertFrame();
}

// Repeat wins over destroy. With neither set, reader, sprite and texture are kept, so Render goes
// on showing the last picture until StopMovie or the next PlayMovie.
void CMovieEntity::EndOfMovie()
{
    if (m_repeat) {
        Rewind();
    } else if (m_destroyOnEnd) {
        StopMovie();
    } else {
        m_playing = false;
        if (m_sound)
            m_sound->stop();
    }
}

void CMovieEntity::ConvertFrame()
{
    th_ycbcr_buffer planes;
    const th_info* info = m_reader.GetInfo();
    if (!info || !m_reader.GetFrame(planes))
        return;
    int width = int(info->pic_width), height = int(info->pic_height);
    // The decoder's planes cover the frame, which holds the picture (checked on opening).
    if (info->pic_x + info->pic_width > unsigned(planes[0].width) ||
        info->pic_y + info->pic_height > unsigned(planes[0].height))
        return;
    m_packed.resize(size_t(width) * height);
    PackPicture(planes, *info, m_packed.data());
    UploadFrame(m_packed.data(), width, height);
}

void CMovieEntity::UploadFrame(const uint32_t* packed, int width, int height)
{
    HGE* kit = Kit();
    DWORD* pixels = kit && m_texture ? kit->Texture_Lock(m_texture, false, 0, 0, 0, 0) : nullptr;
    if (!pixels) {
        CGameLog::Warning(kCantLock);
        return;
    }
    // Rows are stepped by the texture's width in pixels, as the texture may be wider than the
    // picture.
    int pitch = kit->Texture_GetWidth(m_texture, false);
    // A file changed on disk between rewinds may describe a larger picture than the
    // texture made for the first one: never write past it.
    if (pitch >= width && kit->Texture_GetHeight(m_texture, false) >= height) {
        ConvertPicture(packed, width, height, pixels, pitch, m_options);
        m_uploadedFrames++;
    }
    kit->Texture_Unlock(m_texture);
}

void CMovieEntity::PackPicture(const th_ycbcr_buffer planes, const th_info& info, uint32_t* out)
{
    // 4:2:0 halves the chroma planes both ways, 4:2:2 only across, 4:4:4 not at all.
    const int xShift = (info.pixel_fmt & 1) ? 0 : 1;
    const int yShift = (info.pixel_fmt & 2) ? 0 : 1;
    const unsigned width = info.pic_width, height = info.pic_height;
    for (unsigned y = 0; y < height; ++y) {
        unsigned fy = info.pic_y + y;
        const unsigned char* luma = planes[0].data + ptrdiff_t(fy) * planes[0].stride + info.pic_x;
        const unsigned char* cb = planes[1].data + ptrdiff_t(fy >> yShift) * planes[1].stride;
        const unsigned char* cr = planes[2].data + ptrdiff_t(fy >> yShift) * planes[2].stride;
        for (unsigned x = 0; x < width; ++x) {
            // The offset is added before the shift, or an odd one would misplace the colour: with
            // pic_x 3, x 1 and halved chroma, the column is (3 + 1) >> 1 = 2, while shifting each
            // part alone gives 1.
            unsigned cx = (info.pic_x + x) >> xShift;
            *out++ = PackYCbCr(luma[x], cb[cx], cr[cx]);
        }
    }
}

// Fixed-point conversion with factors scaled by 256; adding 128 rounds before the shift. Neutral
// chroma is 128, luma 16 gives black and 235 gives white: 298 * 219 + 128 = 65390, and shifted
// right by 8 that is 255. Results outside 0..255 are clamped.
DWORD CMovieEntity::YCbCrToARGB(uint32_t packed, const SPictureOptions& options)
{
    const int c = 298 * (int((packed >> 16) & 0xFF) - 16);
    const int u = int((packed >> 8) & 0xFF) - 128;
    const int v = int(packed & 0xFF) - 128;
    const int r = Clamp255((c + 409 * v + 128) >> 8);
    const int g = Clamp255((c - 100 * u - 208 * v + 128) >> 8);
    const int b = Clamp255((c + 516 * u + 128) >> 8);
    return ApplyChromaKey(0xFF000000 | DWORD(r) << 16 | DWORD(g) << 8 | DWORD(b), options);
}

DWORD CMovieEntity::ApplyChromaKey(DWORD argb, const SPictureOptions& options)
{
    if (!options.chromaKey)
        return argb;
    int rgb[3] = {int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF)};
    int alpha = int(argb >> 24);
    const int key = std::min(std::max(options.keyChannel, 0), 2);
    const int k = rgb[key], p = rgb[(key + 1) % 3], q = rgb[(key + 2) % 3];
    if (k > p && k > q) {
        // The more the key channel exceeds the mean of the other two, the more transparent the
        // pixel. With green as key, threshold 20, add 30, full 120 and colour (40, 120, 60), d is
        // 120 - 50 = 70, alpha is 255 - 100 = 155 and green becomes 60.
        int d = k - (p + q) / 2;
        // Above "full" the pixel is fully transparent.
        if (d > options.keyThreshold)
            alpha = d > options.keyFull ? 0 : 255 - std::min(d + options.keyAdd, 255);
        // The key colour is replaced: red and green by blue, blue by red.
        rgb[key] = key == 2 ? rgb[0] : rgb[2];
    }
    return DWORD(alpha) << 24 | DWORD(rgb[0]) << 16 | DWORD(rgb[1]) << 8 | DWORD(rgb[2]);
}

void CMovieEntity::ConvertPicture(const uint32_t* packed, int width, int height, DWORD* out, int pitch,
                                  const SPictureOptions& options)
{
    // 64-bit, so no product of sizes a script gives can overflow.
    const int64_t sx = options.softSizeX, sy = options.softSizeY, w = width, h = height;
    uint32_t lastPacked = 0;
    DWORD lastColor = 0;
    bool haveLast = false;
    for (int y = 0; y < height; ++y) {
        DWORD* row = out + ptrdiff_t(y) * pitch;
        const bool bandY = y < sy || y > h - sy;
        // The far side counts from h, so the first row has distance 0 and the last has 1. With h
        // 100 and sy 10, rows 0 to 9 and 91 to 99 are in the band.
        const int64_t dy = y < sy ? y : h - y;
        for (int x = 0; x < width; ++x) {
            uint32_t p = *packed++;
            // Equal neighbours reuse the last conversion; haveLast is needed because a first pixel
            // of 0 would match the initial lastPacked.
            if (!haveLast || p != lastPacked) {
                lastColor = YCbCrToARGB(p, options);
                lastPacked = p;
                haveLast = true;
            }
            DWORD color = lastColor;
            if (options.softEdges) {
                // A band is entered only with a positive size, so no division by zero.
                const bool bandX = x < sx || x > w - sx;
                const int64_t dx = x < sx ? x : w - x;
                // Inside a band the ramp replaces the alpha from the colour key. With both sizes
                // 10, dx 5 gives 255 * 5 / 10 = 127 at a side, and dx 5 with dy 5 gives 255 * 25 /
                // 100 = 63 in a corner.
                int64_t alpha = color >> 24;
                if (bandX && bandY)
                    alpha = 255 * dx * dy / (sx * sy);
                else if (bandX)
                    alpha = 255 * dx / sx;
                else if (bandY)
                    alpha = 255 * dy / sy;
                // Outside the corners, 241 and above becomes fully opaque while 240 stays, for
                // keyed pixels away from the bands too.
                if (!(bandX && bandY) && alpha > 240)
                    alpha = 255;
                color = (color & 0x00FFFFFF) | DWORD(std::min<int64_t>(std::max<int64_t>(alpha, 0), 255)) << 24;
            }
            row[x] = color;
        }
    }
}

void CMovieEntity::Render()
{
    if (!m_sprite)
        return;
    // Opacity goes into the sprite's colour at each draw, so fading the entity needs no new upload
    // of the frame.
    m_sprite->SetColor(Quarnel::ScaleAlpha(0xFFFFFFFF, GetScrOpacity()));
    SScreenTransform t = GetScrTransform();
    m_sprite->RenderEx(t.x, t.y, t.angle, t.scaleX, t.scaleY);
}

} // namespace PelfroFramework
