/*
 * Decides whether a path lies on removable media and finds its mount point. Both questions take
 * the cached mount list, pick the mount with the longest root that holds the path, and answer from
 * it. The removable test goes on from that mount's file system and device to the block device's
 * entry in sysfs. Callers reach a probe through one global pointer, which falls back to a shared
 * system probe while it is null.
 */
#include "platform/Drives.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace wzk {

namespace {

SystemDriveProbe& SystemProbe()
{
    static SystemDriveProbe probe;
    return probe;
}

// Not owned: the pointer is only stored, so an installed probe must outlive its use here.
IDriveProbe* g_probe = nullptr;

bool IsNetworkFileSystem(const QByteArray& fs)
{
    static const QList<QByteArray> kNetwork = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "sshfs", "fuse.sshfs",
                                               "9p", "afs", "ceph", "glusterfs", "davfs", "fuse.davfs2",
                                               "fuse.rclone", "lustre", "ncpfs"};
    return kNetwork.contains(fs);
}

// Trimming drops the newline that sysfs puts after a value, so callers can compare with "1". A
// file that cannot be opened gives an empty array, which reads as "not removable".
QByteArray ReadSmallFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(64).trimmed();
}

}  // namespace

IDriveProbe& Drives() { return g_probe ? *g_probe : SystemProbe(); }

void SetDriveProbe(IDriveProbe* probe) { g_probe = probe; }

SystemDriveProbe::SystemDriveProbe(QString sysRoot) : m_sysRoot(std::move(sysRoot)) {}

QList<SystemDriveProbe::Mount> SystemDriveProbe::Mounts()
{
    QMutexLocker lock(&m_mutex);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // A negative m_readAt means nothing was read yet. The lock covers both the refill and the copy
    // returned.
    if (m_readAt < 0 || now - m_readAt > 3000) {
        m_mounts.clear();
        const QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
        for (const QStorageInfo& v : volumes)
            m_mounts.append(Mount{v.rootPath(), v.device(), v.fileSystemType()});
        m_readAt = now;
    }
    return m_mounts;
}

const SystemDriveProbe::Mount* SystemDriveProbe::FindMount(const QList<Mount>& mounts, const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    const Mount* best = nullptr;
    for (const Mount& m : mounts) {
        const QString root = QDir::cleanPath(m.root);
        // The added slash keeps /media/stick from claiming /media/stick2. The root "/" needs its
        // own test, since "/" plus a slash would match no clean path.
        const bool inside = clean == root || root == QLatin1String("/")
                            || clean.startsWith(root + QLatin1Char('/'));
        if (inside && (!best || root.size() > QDir::cleanPath(best->root).size()))
            best = &m;
    }
    return best;
}

bool SystemDriveProbe::IsRemovable(const QString& path)
{
    // FindMount returns a pointer into this list, so the local copy must live as long as m is
    // used.
    const QList<Mount> mounts = Mounts();
    const Mount* m = FindMount(mounts, path);
    return m && IsRemovableMount(m->device, m->fsType);
}

QString SystemDriveProbe::MountRoot(const QString& path)
{
    const QList<Mount> mounts = Mounts();
    const Mount* m = FindMount(mounts, path);
    return m ? m->root : QString();
}

bool SystemDriveProbe::IsRemovableMount(const QByteArray& device, const QByteArray& fsType) const
{
    if (IsNetworkFileSystem(fsType))
        return false;
    if (fsType == "iso9660" || fsType == "udf")
        return true;
    if (!device.startsWith("/dev/"))
        return false;
    // /dev/disk/by-... names are links to the device node.
    QString node = QString::fromLocal8Bit(device);
    const QFileInfo info(node);
    if (info.isSymLink())
        node = info.symLinkTarget();
    return IsRemovableBlock(QFileInfo(node).fileName(), 0);
}

bool SystemDriveProbe::IsRemovableBlock(const QString& name, int depth) const
{
    // The depth limit ends the recursion through the slaves after five levels, 0 to 4.
    if (name.isEmpty() || depth > 4)
        return false;
    const QString entry = m_sysRoot + QStringLiteral("/class/block/") + name;
    QString real = QFileInfo(entry).canonicalFilePath();
    if (real.isEmpty())
        return false;
    // A partition's disk is the folder above it.
    QString disk = real;
    if (QFileInfo::exists(real + QStringLiteral("/partition")))
        disk = QFileInfo(real).path();
    if (ReadSmallFile(disk + QStringLiteral("/removable")) == "1")
        return true;
    // USB hard disks often report 0 in "removable", so the bus in the resolved device path decides
    // for them.
    if (real.contains(QStringLiteral("/usb")))
        return true;
    // Mapped devices (encrypted or logical volumes) lie on their slaves.
    const QStringList slaves = QDir(real + QStringLiteral("/slaves")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString& slave : slaves)
        if (IsRemovableBlock(slave, depth + 1))
            return true;
    return false;
}

}  // namespace wzk
