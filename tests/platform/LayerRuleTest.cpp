// Each layer includes only the layers below it: platform < kits < core < app and the
// features. A file that reaches up would tie a lower layer to code built on top of it.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace {

// The top folders each layer may include from; an empty list means no rule.
QStringList allowedFor(const QString &layer) {
    if (layer == u"platform")
        return {QStringLiteral("platform")};
    if (layer == u"kits")
        return {QStringLiteral("platform"), QStringLiteral("kits")};
    if (layer == u"core" || layer == u"OtherLibrarys")
        return {QStringLiteral("platform"), QStringLiteral("kits"), QStringLiteral("core"),
                QStringLiteral("OtherLibrarys")};
    return {};
}

// The quoted includes of one file (path relative to src/) that its layer may not use.
QStringList layerViolations(const QString &relativePath, const QString &text) {
    const QString layer = relativePath.section(u'/', 0, 0);
    const QStringList allowed = allowedFor(layer);
    if (allowed.isEmpty())
        return {};
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"),
                                            QRegularExpression::MultilineOption);
    QStringList found;
    for (auto it = include.globalMatch(text); it.hasNext();) {
        const QString target = it.next().captured(1);
        if (!target.contains(u'/'))
            continue; // a file beside it, such as the generated "X.moc"
        if (target.startsWith(u"..") || !allowed.contains(target.section(u'/', 0, 0)))
            found << target;
    }
    return found;
}

struct LayerCase {
    const char *name;
    const char *path;
    const char *text;
    bool violates;
};

class LayerRuleCases : public ::testing::TestWithParam<LayerCase> {};

TEST_P(LayerRuleCases, JudgesOneInclude) {
    const LayerCase &c = GetParam();
    EXPECT_EQ(!layerViolations(QString::fromUtf8(c.path), QString::fromUtf8(c.text)).isEmpty(), c.violates);
}

INSTANTIATE_TEST_SUITE_P(
    Includes, LayerRuleCases,
    ::testing::Values(
        LayerCase{"PlatformOwn", "platform/ui/View.cpp", "#include \"platform/ui/View.h\"", false},
        LayerCase{"PlatformReachesKits", "platform/ui/View.cpp", "#include \"kits/Kits.h\"", true},
        LayerCase{"PlatformReachesCore", "platform/rx/Subject.h", "  #  include \"core/net/Httphelper.h\"", true},
        LayerCase{"PlatformClimbsRelative", "platform/ui/View.cpp", "#include \"../app/AppDelegate.h\"", true},
        LayerCase{"KitsOnPlatform", "kits/map/MapKit.cpp", "#include \"platform/foundation/Clock.h\"", false},
        LayerCase{"KitsReachCore", "kits/map/MapKit.cpp", "#include \"core/net/Httphelper.h\"", true},
        LayerCase{"KitsReachFeature", "kits/im/IMKit.cpp", "#include \"messaging/SPKitFacade.h\"", true},
        LayerCase{"CoreOnKits", "core/ui/JQXShareBottomView.cpp", "#include \"kits/share/ShareKit.h\"", false},
        LayerCase{"CoreReachesApp", "core/ui/X.cpp", "#include \"app/JQXBaseViewController.h\"", true},
        LayerCase{"CoreReachesFeature", "core/user/X.cpp", "#include \"wallet/JQXPeachViewModel.h\"", true},
        LayerCase{"UtilsReachFeature", "OtherLibrarys/CommonUtls/X.cpp", "#include \"shake/X.h\"", true},
        LayerCase{"MocBeside", "platform/ui/View.cpp", "#include \"View.moc\"", false},
        LayerCase{"SystemHeader", "platform/ui/View.cpp", "#include <QWidget>", false},
        LayerCase{"FeatureMayReachAnything", "wallet/X.cpp", "#include \"app/JQXBaseViewController.h\"", false}),
    [](const ::testing::TestParamInfo<LayerCase> &info) { return std::string(info.param.name); });

TEST(LayerRule, SourceTreeKeepsIt) {
    const QString root = QStringLiteral(YD_PROJECT_DIR "/src/");
    QStringList broken;
    int files = 0;
    for (QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString relative = path.mid(root.size());
        for (const QString &target : layerViolations(relative, QString::fromUtf8(file.readAll())))
            broken << relative + QStringLiteral(" -> ") + target;
        ++files;
    }
    EXPECT_GT(files, 100); // the tree was found
    EXPECT_TRUE(broken.isEmpty()) << broken.join(u'\n').toStdString();
}

} // namespace

namespace {

// Every library's pictures land in one resource tree, so two folders holding the same
// name would leave it to link order which one a page shows. Shared ones go in resources/.
TEST(ResourceNames, AreUniqueAcrossLibraries) {
    const QString root = QStringLiteral(YD_PROJECT_DIR);
    QHash<QString, QString> seen;
    QStringList clashes;
    auto note = [&](const QString &key, const QString &path) {
        if (seen.contains(key))
            clashes << key + QStringLiteral(": ") + seen.value(key) + QStringLiteral(" and ") + path;
        else
            seen.insert(key, path);
    };
    const QString shared = root + QStringLiteral("/resources/");
    for (QDirIterator it(shared, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        note(path.mid(shared.size()), path); // "images/x.svg", as the program asks for it
    }
    for (QDirIterator it(root + QStringLiteral("/src"), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        const qsizetype at = path.lastIndexOf(QStringLiteral("/resources/"));
        if (at >= 0)
            note(path.mid(at + 11), path);
    }
    EXPECT_TRUE(clashes.isEmpty()) << clashes.join(u'\n').toStdString();
}

} // namespace
