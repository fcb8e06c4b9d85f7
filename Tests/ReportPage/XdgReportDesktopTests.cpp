#include "Report/XdgReportDesktop.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velvorn::test {
namespace {

// Points the XDG data folders at a temporary one for the life of the object.
class XdgDataFolders {
public:
    XdgDataFolders()
    {
        m_oldHome = qgetenv("XDG_DATA_HOME");
        m_oldDirs = qgetenv("XDG_DATA_DIRS");
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_root.filePath(QStringLiteral("home"))));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(m_root.filePath(QStringLiteral("system"))));
        QDir().mkpath(applications());
    }
    ~XdgDataFolders()
    {
        qputenv("XDG_DATA_HOME", m_oldHome);
        qputenv("XDG_DATA_DIRS", m_oldDirs);
    }
    QString applications() const { return m_root.filePath(QStringLiteral("system/applications")); }
    void write(const QString& name, const QByteArray& text) const
    {
        QFile file(QDir(applications()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

private:
    QTemporaryDir m_root;
    QByteArray m_oldHome;
    QByteArray m_oldDirs;
};

TEST(XdgReportDesktop, OffersTheDesktopEntriesRegisteredForPdf)
{
    XdgDataFolders folders;
    folders.write(QStringLiteral("mimeinfo.cache"),
                  "[MIME Cache]\napplication/pdf=viewer.desktop;hidden.desktop;missing.desktop;\ntext/plain=editor.desktop;\n");
    folders.write(QStringLiteral("viewer.desktop"), "[Desktop Entry]\nType=Application\nName=Betrachter\nExec=viewer --single %f\n");
    folders.write(QStringLiteral("hidden.desktop"), "[Desktop Entry]\nType=Application\nName=Versteckt\nExec=x %f\nNoDisplay=true\n");
    folders.write(QStringLiteral("editor.desktop"), "[Desktop Entry]\nType=Application\nName=Editor\nExec=editor %f\n");

    XdgReportDesktop desktop;
    const QString file = QStringLiteral("/tmp/a b.pdf");
    std::vector<ShareService> viewers;
    for (const ShareService& service : desktop.shareServices(file))
        if (service.program != QStringLiteral("xdg-email"))
            viewers.push_back(service);
    ASSERT_EQ(viewers.size(), 1u);
    EXPECT_TRUE(desktop.canShare());
    EXPECT_EQ(viewers[0], (ShareService{QStringLiteral("Betrachter"), QStringLiteral("viewer"),
                                        {QStringLiteral("--single"), file}}));
}

} // namespace
} // namespace velvorn::test
