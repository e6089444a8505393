#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>

#include "platform/Result.h"

// The application's folders, laid out like a phone app's sandbox under its home
// folder: VELMORA_HOME, else $XDG_DATA_HOME/velmora, else ~/.local/share/velmora.
// Each accessor creates its folder when missing; the home is read at every call,
// so a test may point VELMORA_HOME elsewhere before first use.
//
// What lies under the home is for its user alone (the store holds addresses, reports a
// hospital's prices): the folders are made, or narrowed when an older version left them
// open, to privateFolderMode, and every file the app writes there gets privateFileMode;
// a file the app opens there again is narrowed to it (narrowFile). The default home is
// the app's and is narrowed too; a home named by VELMORA_HOME keeps its mode, as it may
// be a folder the user chose.
//
// No link below the home is followed: the folders are walked from the home one at a time,
// each opened without following a link (and changed on the opened folder), so that a link
// put in a folder's place never has its target made private, written into or listed. Such
// a folder is refused, with the reason. The home itself may be a link.
class FileLocations final {
public:
    static constexpr unsigned privateFolderMode = 0700;
    static constexpr unsigned privateFileMode = 0600;

    // The folders below the home, as privateFolder takes them.
    static constexpr const char* applicationSupportFolder = "Library/Application Support";
    static constexpr const char* documentsFolder = "Documents";
    static constexpr const char* temporaryFolder = "tmp";

    static std::filesystem::path home();
    // Where these folders are, each made or narrowed on the way (privateFolder); where one is
    // refused, the refusal is logged and the location is given untouched, for naming only:
    // what writes or lists there asks privateFolder.
    static std::filesystem::path applicationSupport();  // Library/Application Support
    static std::filesystem::path documents();           // Documents
    static std::filesystem::path temporary();           // tmp

    // A folder that cannot be had: the first one on the way down from the home that is
    // refused, and the line that says why (logged).
    struct Refused {
        std::filesystem::path folder;
        std::string reason;
        bool missing = false;  // it does not exist, and was not to be made
    };

    // The folder `relative` below the home, each of its folders from the home down made when
    // missing (and `make`) or narrowed to privateFolderMode, none of them a link; or why it
    // cannot be had: a link or a file in a folder's place (its target left as it is), one
    // missing when not to be made, or the system's refusal. Logged, but for a folder missing.
    static Result<std::filesystem::path, Refused> privateFolder(
        const std::filesystem::path& relative, bool make = true);
    // Whether each of the app's folders, and `others` (below the home, where they exist), can
    // be had: the first refusal, not logged, for a program to say and stop at before it uses
    // any of them.
    static Result<void, Refused> checkFolders(
        std::initializer_list<std::filesystem::path> others = {});
    // Gives the open file `descriptor` privateFileMode when it is a regular file of another
    // mode (a lock file, a store an older version made readable by all).
    static void narrowFile(int descriptor);
};
