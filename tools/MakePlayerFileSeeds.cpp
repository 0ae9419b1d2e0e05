// Writes the seed inputs of the player-file fuzz target: a users file of three profiles
// and one player's state file, both with their integrity values.
// Usage: MakePlayerFileSeeds <folder>
#include "src/Base/GameManager/PlayerFiles.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    // The writer takes a relative path from the executable's folder.
    std::string folder = std::filesystem::absolute(argv[1]).string();

    Quarnel::XMLDocument users(kUsersRootElementName);
    BuildUsersDocument({"Ann", "Bo & \"Cy\"", "Zo\xC3\xAB"}, "Ann", users);
    bool saved = users.Save(folder + "/users.xml");

    Quarnel::SPlayer player("Ann", folder + "/no-such-file.xml");
    player.gameState.SetState("level", "2");
    player.gameState.AddState("found", "key < lamp", "Level1");
    player.gameState.AddState("found", "tab\there", "Level1");
    player.preferences = {0.25f, 0.75f, false, true};
    Quarnel::XMLDocument state(kStateRootElementName);
    BuildStateDocument(player, state);
    saved = state.Save(folder + "/state.xml") && saved;
    return saved ? 0 : 1;
}
