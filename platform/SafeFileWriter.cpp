#include "platform/SafeFileWriter.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace pellingworth::platform
{
namespace
{
    namespace fs = std::filesystem;

    // As many links as the kernel follows before it gives up with ELOOP.
    constexpr int kMaxLinkHops = 40;

    /** The file a chain of symbolic links ends at (which need not exist yet), found as the file system finds
        it: each link's folder is taken with its own links followed, so a relative target's ".." leaves the
        folder the link really lies in, not the one its path was written through. Nothing for a loop or a
        folder that is not there. */
    std::optional<fs::path> followLinks (fs::path path)
    {
        for (int hop = 0; hop < kMaxLinkHops; ++hop)
        {
            std::error_code error;
            const auto name = path.filename();
            const auto folder = fs::canonical (path.parent_path(), error);

            if (error || name.empty() || name == "." || name == "..")
                return std::nullopt;

            path = folder / name;

            if (! fs::is_symlink (fs::symlink_status (path, error)))
                return path;

            const auto next = fs::read_symlink (path, error);

            if (error)
                return std::nullopt;

            path = folder / next; // an absolute target replaces the folder
        }

        return std::nullopt;
    }

    /** A file nobody may write, even where the process could (an administrator ignores the mode). */
    bool isReadOnly (const fs::path& path)
    {
        std::error_code error;
        const auto status = fs::status (path, error);

        if (error || ! fs::exists (status))
            return false;

        constexpr auto anyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
        return (status.permissions() & anyWrite) == fs::perms::none;
    }
} // namespace

bool SafeFileWriter::replaceWithText (const juce::File& requested, const juce::String& text)
{
    if (requested == juce::File())
        return false;

    const auto resolved = followLinks (fs::u8path (requested.getFullPathName().toRawUTF8()));

    if (! resolved.has_value())
        return false;

    const juce::File target (juce::String::fromUTF8 (resolved->u8string().c_str()));

    if (target.isDirectory() || isReadOnly (*resolved) || (target.exists() && ! target.hasWriteAccess()))
        return false;

    juce::MemoryOutputStream bytes;

    if (! bytes.writeText (text, false, false, "\r\n"))
        return false;

    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    const auto temporaryPath = fs::u8path (temporary.getFile().getFullPathName().toRawUTF8());

    {
        juce::FileOutputStream stream (temporary.getFile());

        if (! stream.openedOk() || ! stream.write (bytes.getData(), bytes.getDataSize()))
            return false;

        stream.flush();

        if (! stream.getStatus().wasOk())
            return false;
    }

    // A short write leaves the stream's status clean, so the size on disk is the final word.
    if (temporary.getFile().getSize() != static_cast<juce::int64> (bytes.getDataSize()))
        return false;

    // The new file keeps who may read the old one; failing to copy that is no reason to refuse the save.
    std::error_code statusError;

    if (const auto old = fs::status (*resolved, statusError); ! statusError && fs::exists (old))
        fs::permissions (temporaryPath, old.permissions(), statusError);

    // One rename puts the new file in the old one's place: the name is never missing, as it would be
    // between File::moveFileTo's delete and move.
    std::error_code renameError;
    fs::rename (temporaryPath, *resolved, renameError);
    return ! renameError;
}
} // namespace pellingworth::platform
