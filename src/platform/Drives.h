#pragma once
// Which drive a path lies on: removable media (USB sticks and disks, card
// readers, optical discs) and the mount point of a path, in place of the
// drive-type and bus-type queries of the original platform.  Tests install a
// fake probe; the system probe reads the mounted volumes (QStorageInfo) and
// the block devices under /sys.

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>

namespace wzk {

class IDriveProbe {
public:
    virtual ~IDriveProbe() = default;
    // True when the path (absolute, need not exist) lies on a removable medium.
    virtual bool IsRemovable(const QString& path) = 0;
    // The mount point holding the path; two paths with different mount points
    // lie on different drives.  Empty when unknown.
    virtual QString MountRoot(const QString& path) = 0;
};

// The installed probe (the system probe unless a test installed another).
IDriveProbe& Drives();
void SetDriveProbe(IDriveProbe* probe);  // null restores the system probe

class SystemDriveProbe : public IDriveProbe {
public:
    struct Mount {
        QString root;
        QByteArray device;
        QByteArray fsType;
    };

    explicit SystemDriveProbe(QString sysRoot = QStringLiteral("/sys"));

    bool IsRemovable(const QString& path) override;
    QString MountRoot(const QString& path) override;

    // The decision for one mounted device: optical discs, devices whose disk
    // says it is removable, and every device on a USB bus count; network
    // file systems never do.
    bool IsRemovableMount(const QByteArray& device, const QByteArray& fsType) const;
    // The mount holding an absolute path among the given mounts (longest root).
    static const Mount* FindMount(const QList<Mount>& mounts, const QString& path);

protected:
    // The mounted volumes, read again when the last reading is a few seconds old.
    virtual QList<Mount> Mounts();

private:
    bool IsRemovableBlock(const QString& name, int depth) const;

    QString m_sysRoot;
    QMutex m_mutex;
    QList<Mount> m_mounts;
    qint64 m_readAt = -1;
};

}  // namespace wzk
