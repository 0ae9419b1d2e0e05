/*
 * Lets tests run desktop requests without touching the real desktop. A test creates the object,
 * sets the answers in its fields, runs the code under test and then reads the recorded lists.
 */
#pragma once
// A desktop service that answers from its fields and records what it was asked to show or
// open, installed for the life of the object.

#include "Platform/DesktopIntegration.h"

#include <string>
#include <vector>

class RecordingDesktop : public Platform::DesktopIntegration
{
public:
    // Installs a plain pointer to itself; the destructor sets null rather than the service before
    // it, so two of these should not overlap. A copy's destructor would uninstall the original.
    RecordingDesktop() { Platform::SetDesktopIntegration(this); }
    ~RecordingDesktop() override { Platform::SetDesktopIntegration(nullptr); }
    RecordingDesktop(const RecordingDesktop&) = delete;
    RecordingDesktop& operator=(const RecordingDesktop&) = delete;

    bool GetScreenSize(int& w, int& h) override
    {
        w = width;
        h = height;
        return displayKnown;
    }
    bool GetDisplayModes(std::vector<Platform::SDisplayMode>& out) override
    {
        out = modes;
        return displayKnown;
    }
    std::string GetDocumentsFolder() override { return documents; }
    bool SetWallpaper(const std::string& path, std::string* error) override
    {
        // Failed requests are recorded too; the error text is optional and written only on
        // failure.
        wallpapers.push_back(path);
        if (!portal && error)
            *error = "no session bus: test";
        return portal;
    }
    bool OpenUrl(const std::string& url) override
    {
        opened.push_back(url);
        return opens;
    }

    int width = 1024, height = 768;
    bool displayKnown = true;
    std::vector<Platform::SDisplayMode> modes;
    bool portal = true;
    bool opens = true;
    std::string documents;
    std::vector<std::string> wallpapers;
    std::vector<std::string> opened;
};
