#pragma once
// The kit's resource script: commands separated by white space, ";" starting a comment to
// the end of the line, and resource definitions
//     Type Name : Base { key=value,value ... }
// where a Base of the same type already defined lends all its parameters. "Include file"
// reads another script in place (a script already being read is refused, so loops end:
// names are compared as the files they name, so other spellings of one file are refused too).
// Quoted strings hold names and paths with spaces or special characters, on one line.
//
// Faults (unknown types and parameters, missing braces, bad values, redefinitions) are
// reported one line each to the log function, the smallest part is skipped and reading
// goes on. The parser only describes resources; hgeResourceManager creates them.

#include "Kit/HGE.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Resource types, in the order of the script commands.
enum hgeResourceType
{
    RES_INCLUDE = 0,
    RES_RESOURCE = 1,
    RES_TEXTURE = 2,
    RES_EFFECT = 3,
    RES_MUSIC = 4,
    RES_STREAM = 5,
    RES_TARGET = 6,
    RES_SPRITE = 7,
    RES_ANIMATION = 8,
    RES_FONT = 9,
    RES_PARTICLE = 10,
    RES_DISTORT = 11,
    RES_STRTABLE = 12
};

// One resource as the script defines it; fields a type does not use keep their defaults.
struct ResourceDesc
{
    int type = RES_RESOURCE;
    std::string name;
    int resgroup = 0;

    std::string filename;
    bool mipmap = false;
    int amplify = 50;

    int width = 256, height = 256; // Target size
    bool zbuffer = false;

    std::string texture;          // Sprite, Animation, Distortion
    float rect[4] = {0, 0, 0, 0}; // x, y, w, h
    float hotX = 0, hotY = 0;
    int blend = BLEND_DEFAULT;
    DWORD color = 0xFFFFFFFF;
    float z = 0.5f;
    bool flipX = false, flipY = false;

    int frames = 1; // Animation
    float fps = 12.0f;
    int mode = 4; // HGEANIM_FWD | HGEANIM_LOOP

    float scale = 1.0f; // Font
    float proportion = 1.0f;
    float rotation = 0.0f;
    float tracking = 0.0f;
    float spacing = 1.0f;

    std::string sprite;     // Particle
    int cols = 2, rows = 2; // Distortion mesh
};

class ResourceScript
{
public:
    // Reads a script by name into text; false when it cannot be read.
    using Loader = std::function<bool(const std::string& name, std::string& text)>;
    using Logger = std::function<void(const std::string& line)>;
    // The file a script name stands for, for the include loop check. Without one, names
    // are told apart as the kit's loader tells them: letter case and "\" or "/" aside.
    using Identity = std::function<std::string(const std::string& name)>;

    ResourceScript(Loader loader, Logger logger, Identity identity = nullptr);

    // A name with "\" as "/", no leading "./" and ASCII letters upper-cased.
    static std::string FoldedName(const std::string& name);

    // Reads the named script (and what it includes) and adds its resources.
    bool ParseFile(const std::string& name);
    // Reads script text; name serves for messages and for the include loop check.
    void ParseText(const std::string& text, const std::string& name);

    const std::vector<std::unique_ptr<ResourceDesc>>& Resources() const { return m_resources; }
    const ResourceDesc* Find(int type, const std::string& name) const;

    // The type of a script command, or -1.
    static int TypeOfCommand(const std::string& word);
    static const char* CommandName(int type);

private:
    class Reader; // one script's text at a time

    // What the include loop check compares: the file a name stands for.
    std::string Identify(const std::string& name) const;
    void ParseIdentified(const std::string& text, const std::string& name, const std::string& file);

    Loader m_loader;
    Logger m_logger;
    Identity m_identity;
    std::vector<std::string> m_reading; // scripts being read, innermost last
    std::vector<std::string> m_readingFiles; // their identities
    std::vector<std::unique_ptr<ResourceDesc>> m_resources;
};
