#pragma once
// The drives of this machine: the root of the file system and the mount points of its
// other disks, optical media and network shares, each as a root with a trailing "/".
// A drive's type comes from the file system mounted there, its sizes from that file
// system's counts.
#include "platform/rtl/Types.h"

enum : unsigned {
    DRIVE_UNKNOWN = 0, DRIVE_NO_ROOT_DIR = 1, DRIVE_REMOVABLE = 2, DRIVE_FIXED = 3, DRIVE_REMOTE = 4,
    DRIVE_CDROM = 5, DRIVE_RAMDISK = 6,
};

// The roots one after another, each ended by a zero, and one more zero after the last;
// the length without that last zero, or the size needed when Size is too small.
DWORD GetLogicalDriveStrings(DWORD Size, char* Buffer);
// The type of the drive holding RootPathName (null: the current folder's);
// DRIVE_NO_ROOT_DIR for a path that does not exist.
unsigned GetDriveType(const char* RootPathName);
// Sizes of the drive holding the path, in clusters of 512-byte sectors (counts stop at
// 4 Gi - 1, as the platform's do).
BOOL GetDiskFreeSpace(const char* RootPathName, DWORD* SectorsPerCluster, DWORD* BytesPerSector,
                      DWORD* NumberOfFreeClusters, DWORD* TotalNumberOfClusters);
// The same in bytes: free to this user, the size, and free in all.
BOOL GetDiskFreeSpaceEx(const char* DirectoryName, UInt64* FreeBytesAvailableToCaller, UInt64* TotalNumberOfBytes,
                        UInt64* TotalNumberOfFreeBytes);
