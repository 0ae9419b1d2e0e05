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
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace PelfroFramework {

namespace {

const char kCantOpen[] = "Can't open movie file: ";
const char kNoTheora[] = "Can't find theora stream in file: ";
const char kCantLock[] = "Theora: Can't lock texture";

inline int Clamp255(int v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

inline DWORD OpaqueRGB(int y, int cb, int cr)
{
    const int c = 298 * (y - 16);
    const int u = cb - 128;
    const int v = cr - 128;
    const int r = Clamp255((c + 409 * v + 128) >> 8);
    const int g = Clamp255((c - 100 * u - 208 * v + 128) >> 8);
    const int b = Clamp255((c + 516 * u + 128) >> 8);
    return 0xFF000000 | DWORD(r) << 16 | DWORD(g) << 8 | DWORD(b);
}

// A pixel's alpha under the soft edges: bands of sx columns and sy rows fade to the border.
// A band is entered only with a positive size, so no division by zero.
inline DWORD Soften(DWORD color, int x, int64_t w, int64_t sx, bool bandY, int64_t dy, int64_t sy)
{
    const bool bandX = x < sx || x > w - sx;
    const int64_t dx = x < sx ? x : w - x;
    int64_t alpha = color >> 24;
    if (bandX && bandY)
        alpha = 255 * dx * dy / (sx * sy);
    else if (bandX)
        alpha = 255 * dx / sx;
    else if (bandY)
        alpha = 255 * dy / sy;
    if (!(bandX && bandY) && alpha > 240)
        alpha = 255;
    return (color & 0x00FFFFFF) | DWORD(std::min<int64_t>(std::max<int64_t>(alpha, 0), 255)) << 24;
}

// Chroma rows of half the width doubled to one sample a pixel, sixteen pixels at a time,
// when the picture starts on an even column; returns how many pixels it filled.
int SpreadHalvedRows(const uint8_t* cb, const uint8_t* cr, unsigned picX, uint8_t* outCb, uint8_t* outCr, int width)
{
    int x = 0;
#if defined(__SSE2__)
    if (picX % 2 != 0)
        return 0;
    cb += picX / 2;
    cr += picX / 2;
    for (; x + 16 <= width; x += 16) {
        const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cb + x / 2));
        const __m128i r = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cr + x / 2));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(outCb + x), _mm_unpacklo_epi8(b, b));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(outCr + x), _mm_unpacklo_epi8(r, r));
    }
#else
    (void)cb, (void)cr, (void)picX, (void)outCb, (void)outCr, (void)width;
#endif
    return x;
}

// The chroma key as the wide row conversion applies it.
struct SRowKey
{
    bool on = false;
    int channel = 1;
    int threshold = 0, add = 0, full = 0;
    // An alpha above 240 becomes 255, as the soft edges do outside their bands.
    bool opaqueAbove240 = false;
};

#if defined(__SSE2__)
inline __m128i Select(__m128i mask, __m128i yes, __m128i no)
{
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}
#endif

// Pixels of a row from luma and per-pixel chroma, eight at a time, with the chroma key;
// returns how many it wrote (a multiple of eight: the caller does the rest one by one).
// Each channel's sum is exact in 32 bits (pairs of 16-bit products) and clamped in 16, and
// the key works on the clamped channels as ApplyChromaKey does, so every pixel is the
// scalar form's bit for bit.
int ConvertRowWide(const uint8_t* luma, const uint8_t* cb, const uint8_t* cr, DWORD* out, int width, const SRowKey& key)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i k16 = _mm_set1_epi16(16);
    const __m128i k128 = _mm_set1_epi16(128);
    const __m128i v255 = _mm_set1_epi16(255);
    const __m128i v240 = _mm_set1_epi16(240);
    const __m128i round = _mm_set1_epi32(128);
    const __m128i kR = _mm_set_epi16(409, 298, 409, 298, 409, 298, 409, 298);
    const __m128i kG = _mm_set_epi16(-100, 298, -100, 298, -100, 298, -100, 298);
    const __m128i kGv = _mm_set_epi16(0, -208, 0, -208, 0, -208, 0, -208);
    const __m128i kB = _mm_set_epi16(516, 298, 516, 298, 516, 298, 516, 298);
    const __m128i vThreshold = _mm_set1_epi16(short(key.threshold));
    const __m128i vAdd = _mm_set1_epi16(short(key.add));
    const __m128i vFull = _mm_set1_epi16(short(key.full));
    // a * k.lo + b * k.hi (+ extra), rounded, shifted and clamped to 0..255 in 16-bit lanes.
    auto channel = [&](__m128i a, __m128i b, __m128i k, __m128i extraLo, __m128i extraHi) {
        __m128i lo = _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(a, b), k), extraLo);
        __m128i hi = _mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(a, b), k), extraHi);
        lo = _mm_srai_epi32(_mm_add_epi32(lo, round), 8);
        hi = _mm_srai_epi32(_mm_add_epi32(hi, round), 8);
        return _mm_min_epi16(_mm_max_epi16(_mm_packs_epi32(lo, hi), zero), v255);
    };
    for (; x + 8 <= width; x += 8) {
        const __m128i y =
            _mm_sub_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(luma + x)), zero), k16);
        const __m128i u =
            _mm_sub_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cb + x)), zero), k128);
        const __m128i v =
            _mm_sub_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cr + x)), zero), k128);
        const __m128i gvLo = _mm_madd_epi16(_mm_unpacklo_epi16(v, zero), kGv);
        const __m128i gvHi = _mm_madd_epi16(_mm_unpackhi_epi16(v, zero), kGv);
        __m128i rgb[3] = {channel(y, v, kR, zero, zero), channel(y, u, kG, gvLo, gvHi), channel(y, u, kB, zero, zero)};
        __m128i alpha = v255;
        if (key.on) {
            const int c = key.channel;
            const __m128i k = rgb[c], p = rgb[(c + 1) % 3], q = rgb[(c + 2) % 3];
            const __m128i dominant = _mm_and_si128(_mm_cmpgt_epi16(k, p), _mm_cmpgt_epi16(k, q));
            const __m128i d = _mm_sub_epi16(k, _mm_srli_epi16(_mm_add_epi16(p, q), 1));
            const __m128i keyed = _mm_and_si128(dominant, _mm_cmpgt_epi16(d, vThreshold));
            const __m128i keyedAlpha = _mm_andnot_si128(
                _mm_cmpgt_epi16(d, vFull), _mm_sub_epi16(v255, _mm_min_epi16(_mm_add_epi16(d, vAdd), v255)));
            alpha = Select(keyed, keyedAlpha, alpha);
            if (key.opaqueAbove240)
                alpha = Select(_mm_cmpgt_epi16(alpha, v240), v255, alpha);
            rgb[c] = Select(dominant, c == 2 ? rgb[0] : rgb[2], k);
        }
        // Memory order of 0xAARRGGBB words: B, G, R, A.
        const __m128i bg = _mm_unpacklo_epi8(_mm_packus_epi16(rgb[2], zero), _mm_packus_epi16(rgb[1], zero));
        const __m128i ra = _mm_unpacklo_epi8(_mm_packus_epi16(rgb[0], zero), _mm_packus_epi16(alpha, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_unpacklo_epi16(bg, ra));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 4), _mm_unpackhi_epi16(bg, ra));
    }
#else
    (void)luma, (void)cb, (void)cr, (void)out, (void)width, (void)key;
#endif
    return x;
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

void CMovieEntity::OpenSoundtrack()
{
    CAudioManager* audio = GetEngine() ? GetEngine()->GetAudioManager() : nullptr;
    if (m_soundFile.empty() || !audio || !audio->HasDevice())
        return;
    audiere::SampleSourcePtr source =
        audiere::OpenSampleSource(ResolvePath(m_soundFile).c_str(), audiere::FF_AUTODETECT);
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
    // The decoder's planes cover the frame, which holds the picture (checked on opening).
    if (info->pic_x + info->pic_width > unsigned(planes[0].width) ||
        info->pic_y + info->pic_height > unsigned(planes[0].height))
        return;
    HGE* kit = Kit();
    DWORD* pixels = kit && m_texture ? kit->Texture_Lock(m_texture, false, 0, 0, 0, 0) : nullptr;
    if (!pixels) {
        CGameLog::Warning(kCantLock);
        return;
    }
    int pitch = kit->Texture_GetWidth(m_texture, false);
    // A file changed on disk between rewinds may describe a larger picture than the
    // texture made for the first one: never write past it.
    if (unsigned(pitch) >= info->pic_width && unsigned(kit->Texture_GetHeight(m_texture, false)) >= info->pic_height) {
        ConvertPlanes(planes, *info, pixels, pitch, m_options);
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

DWORD CMovieEntity::YCbCrToARGB(uint32_t packed, const SPictureOptions& options)
{
    return ApplyChromaKey(OpaqueRGB(int((packed >> 16) & 0xFF), int((packed >> 8) & 0xFF), int(packed & 0xFF)),
                          options);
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
        const int64_t dy = y < sy ? y : h - y;
        for (int x = 0; x < width; ++x) {
            uint32_t p = *packed++;
            if (!haveLast || p != lastPacked) {
                lastColor = YCbCrToARGB(p, options);
                lastPacked = p;
                haveLast = true;
            }
            row[x] = options.softEdges ? Soften(lastColor, x, w, sx, bandY, dy, sy) : lastColor;
        }
    }
}

void CMovieEntity::ConvertPlanes(const th_ycbcr_buffer planes, const th_info& info, DWORD* out, int pitch,
                                 const SPictureOptions& options)
{
    const int xShift = (info.pixel_fmt & 1) ? 0 : 1;
    const int yShift = (info.pixel_fmt & 2) ? 0 : 1;
    const int width = int(info.pic_width), height = int(info.pic_height);
    if (width <= 0 || height <= 0)
        return;
    // The chroma of each pixel, spread to the picture's width, one row at a time.
    // Kept between frames: a movie converts one frame after another at one width.
    thread_local std::vector<uint8_t> rowCb, rowCr;
    rowCb.resize(size_t(width));
    rowCr.resize(size_t(width));
    const int64_t sx = options.softSizeX, sy = options.softSizeY, w = width, h = height;
    // Columns in the soft band: [0, leftEnd) and [rightStart, width).
    const int leftEnd = int(std::min<int64_t>(std::max<int64_t>(sx, 0), w));
    const int rightStart = int(std::max<int64_t>(std::min<int64_t>(w - sx + 1, w), leftEnd));
    SRowKey key;
    key.on = options.chromaKey;
    key.channel = std::min(std::max(options.keyChannel, 0), 2);
    key.threshold = options.keyThreshold;
    key.add = options.keyAdd;
    key.full = options.keyFull;
    key.opaqueAbove240 = options.softEdges;
    for (int y = 0; y < height; ++y) {
        const unsigned fy = info.pic_y + unsigned(y);
        const unsigned char* luma = planes[0].data + ptrdiff_t(fy) * planes[0].stride + info.pic_x;
        const unsigned char* cb = planes[1].data + ptrdiff_t(fy >> yShift) * planes[1].stride;
        const unsigned char* cr = planes[2].data + ptrdiff_t(fy >> yShift) * planes[2].stride;
        if (xShift == 0) {
            std::copy(cb + info.pic_x, cb + info.pic_x + width, rowCb.begin());
            std::copy(cr + info.pic_x, cr + info.pic_x + width, rowCr.begin());
        } else {
            int x = SpreadHalvedRows(cb, cr, info.pic_x, rowCb.data(), rowCr.data(), width);
            for (; x < width; ++x) {
                unsigned cx = (info.pic_x + unsigned(x)) >> 1;
                rowCb[size_t(x)] = cb[cx];
                rowCr[size_t(x)] = cr[cx];
            }
        }
        DWORD* row = out + ptrdiff_t(y) * pitch;
        int x = ConvertRowWide(luma, rowCb.data(), rowCr.data(), row, width, key);
        for (; x < width; ++x) {
            DWORD color = OpaqueRGB(luma[x], rowCb[size_t(x)], rowCr[size_t(x)]);
            if (key.on) {
                color = ApplyChromaKey(color, options);
                if (key.opaqueAbove240 && (color >> 24) > 240)
                    color |= 0xFF000000;
            }
            row[x] = color;
        }
        if (!options.softEdges)
            continue;
        const bool bandY = y < sy || y > h - sy;
        const int64_t dy = y < sy ? y : h - y;
        auto soften = [&](int x) { row[x] = Soften(row[x], x, w, sx, bandY, dy, sy); };
        // Outside the bands softening only lifts an alpha above 240 to opaque, which the key
        // did already: whole rows are walked only in the top and bottom bands.
        if (bandY) {
            for (int x = 0; x < width; ++x)
                soften(x);
        } else {
            for (int x = 0; x < leftEnd; ++x)
                soften(x);
            for (int x = rightStart; x < width; ++x)
                soften(x);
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
