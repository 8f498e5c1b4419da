#pragma once

#include <QByteArray>

// Some folders hold one file under every spelling of its name that differs
// only in letter case: FAT and exFAT volumes (USB sticks, SD cards), NTFS
// and SMB shares, ext4 folders marked case-insensitive. There "PIC.png"
// opens "pic.png", and through FUSE each spelling even has an inode number
// of its own, so only the names tell that they are one file.
namespace quill {

// Whether the existing folder `folder` (a name the system resolves, relative
// to the current folder or absolute) takes names without regard to letter
// case. Asked of the file system where it tells (its type, or the folder's
// case-insensitive flag); elsewhere an entry of the folder is looked up under
// its name with the case of each letter swapped, and where no entry has a
// letter, a hidden file of our own (TemporaryFiles.h) is made and looked up
// so for a moment. A folder that cannot be asked is taken as telling case
// apart. Answers are remembered for the run, by the folder's identity.
bool folderFoldsCase(const QByteArray& folder);

// A name with Unicode case folding applied, as such a folder compares names;
// bytes that are not UTF-8 stay as they are.
QByteArray caseFoldedName(const QByteArray& name);

} // namespace quill
