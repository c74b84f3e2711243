// Each layer includes only the layers below it: platform < kits < core < the features <
// app. The features stand side by side: one opens another's pages through the page
// router, and uses another's data only where that tie is declared below. A file that
// reaches up or sideways otherwise ties its layer to code built beside or on top of it.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace {

const QStringList kBelowFeatures = {QStringLiteral("platform"), QStringLiteral("kits"), QStringLiteral("core")};

// The features' data ties: (feature, the feature whose client, service, models or page
// bases it uses). Every other include between features is refused.
struct Tie {
    const char *from;
    const char *to;
    const char *why;
};
const Tie kDeclaredTies[] = {
    {"account", "messaging", "a login starts the messaging session, a cancelled one ends it"},
    {"community", "messaging", "a post's author: friend or not, and adding them, in the messaging kit"},
    {"friends", "messaging", "the friends pages stand on the messaging kit's contacts, tribes and profiles"},
    {"me", "messaging", "logging out ends the messaging session"},
    {"me", "shop", "the account page's order counts come from the order-centre service"},
    {"posts", "community", "posts are the community's: its client, service and models"},
    {"circle", "community", "the circle lists community posts: client, models, list actions and cells"},
    {"circle", "posts", "the circle's post and rule pages extend the posts' pages"},
    {"treasure", "shake", "a box is opened with the shake's signed request and shows its peach overlay"},
};

bool declaredTie(const QString &from, const QString &to) {
    for (const Tie &tie : kDeclaredTies)
        if (from == QLatin1String(tie.from) && to == QLatin1String(tie.to))
            return true;
    return false;
}

// Whether a file of `layer` may include from the top folder `target`.
bool mayInclude(const QString &layer, const QString &target) {
    if (layer == u"platform")
        return target == u"platform";
    if (layer == u"kits")
        return target == u"platform" || target == u"kits";
    if (kBelowFeatures.contains(layer))
        return kBelowFeatures.contains(target);
    if (layer == u"app")
        return true; // the shell on top
    // A feature: the layers below, itself, and its declared ties; never the shell.
    return kBelowFeatures.contains(target) || target == layer || declaredTie(layer, target);
}

// The quoted includes of one file (path relative to src/) that its layer may not use.
QStringList layerViolations(const QString &relativePath, const QString &text) {
    if (!relativePath.contains(u'/'))
        return {}; // main.cpp, beside the folders
    const QString layer = relativePath.section(u'/', 0, 0);
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"),
                                            QRegularExpression::MultilineOption);
    QStringList found;
    for (auto it = include.globalMatch(text); it.hasNext();) {
        const QString target = it.next().captured(1);
        if (!target.contains(u'/'))
            continue; // a file beside it, such as the generated "X.moc"
        if (target.startsWith(u"..") || !mayInclude(layer, target.section(u'/', 0, 0)))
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
        LayerCase{"CoreOnKits", "core/ui/views/JQXShareBottomView.cpp", "#include \"kits/share/ShareKit.h\"", false},
        LayerCase{"CoreReachesApp", "core/ui/X.cpp", "#include \"app/JQXBaseViewController.h\"", true},
        LayerCase{"CoreReachesFeature", "core/user/X.cpp", "#include \"wallet/JQXPeachViewModel.h\"", true},
        LayerCase{"UtilsReachFeature", "core/CommonUtls/X.cpp", "#include \"shake/X.h\"", true},
        LayerCase{"MocBeside", "platform/ui/View.cpp", "#include \"View.moc\"", false},
        LayerCase{"SystemHeader", "platform/ui/View.cpp", "#include <QWidget>", false},
        LayerCase{"FeatureOnCore", "wallet/X.cpp", "#include \"core/ui/kit/Design.h\"", false},
        LayerCase{"FeatureOwn", "shop/orders/X.cpp", "#include \"shop/goods/JQXGoodsModel.h\"", false},
        LayerCase{"FeatureReachesShell", "wallet/X.cpp", "#include \"app/JQXTableBarController.h\"", true},
        LayerCase{"UndeclaredTie", "wallet/X.cpp", "#include \"community/JQXCommunitClient.h\"", true},
        LayerCase{"TieTheOtherWay", "community/X.cpp", "#include \"posts/JQXSendPostViewController.h\"", true},
        LayerCase{"DeclaredTie", "posts/X.cpp", "#include \"community/JQXCommunitClient.h\"", false},
        LayerCase{"FeatureClimbsRelative", "posts/X.cpp", "#include \"../community/JQXCommunitClient.h\"", true},
        LayerCase{"ShellReachesFeature", "app/X.cpp", "#include \"wallet/JQXBalanceViewController.h\"", false},
        LayerCase{"MainBesideTheFolders", "main.cpp", "#include \"app/AppDelegate.h\"", false}),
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

// A tie both ways would knot two features into one again.
TEST(LayerRule, DeclaredTiesRunOneWay) {
    QSet<QString> ties;
    for (const Tie &tie : kDeclaredTies)
        ties.insert(QLatin1String(tie.from) + u'>' + QLatin1String(tie.to));
    for (const Tie &tie : kDeclaredTies)
        EXPECT_FALSE(ties.contains(QLatin1String(tie.to) + u'>' + QLatin1String(tie.from)))
            << tie.from << " and " << tie.to;
}

} // namespace

// Above core, pages reach colours, the design scale and the network tip through the kit
// (`Design::hex`, `Design::s`, `Failure::kNetworkTip`): a direct call or a copy of the
// tip would let one page drift from the others unnoticed.
namespace {

const QString kNetworkTipText = QStringLiteral("请检查您的网络,稍后再试");

// Whether the kit's rule binds a file (path relative to src/): core holds the kit, and
// platform and kits stand below it.
bool spellsThroughKit(const QString &relativePath) {
    const QString layer = relativePath.section(u'/', 0, 0);
    return relativePath.contains(u'/') && layer != u"core" && layer != u"platform" && layer != u"kits";
}

// The lines of one file that go round the kit, as "line N: text". Comments are no
// calls, and a call's name inside a text is no call.
QStringList kitBypasses(const QString &relativePath, const QString &text) {
    if (!spellsThroughKit(relativePath))
        return {};
    static const QRegularExpression token(QStringLiteral(R"re('(?:[^'\\\n]|\\.)+'|"(?:[^"\\\n]|\\.)*"|//[^\n]*|/\*[\s\S]*?\*/)re"));
    static const QRegularExpression direct(
        QStringLiteral(R"re(\b(?:CommUtls::colorWithHexString|Screen::scaledY)\s*\()re"));
    // The code with comments, texts and characters blanked (line breaks kept).
    QString code = text;
    QList<qsizetype> bypassAt;
    for (auto it = token.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured().startsWith(u'"') && m.captured().contains(kNetworkTipText))
            bypassAt << m.capturedStart();
        for (qsizetype i = m.capturedStart(); i < m.capturedEnd(); ++i)
            if (code[i] != u'\n')
                code[i] = u' ';
    }
    for (auto it = direct.globalMatch(code); it.hasNext();)
        bypassAt << it.next().capturedStart();
    std::sort(bypassAt.begin(), bypassAt.end());
    QStringList found;
    for (qsizetype at : bypassAt) {
        const qsizetype line = text.left(at).count(u'\n');
        found << QStringLiteral("line %1: %2").arg(line + 1).arg(text.section(u'\n', line, line).trimmed());
    }
    return found;
}

struct KitCase {
    const char *name;
    const char *path;
    const char *text;
    bool refused;
};

class KitSpellingCases : public ::testing::TestWithParam<KitCase> {};

TEST_P(KitSpellingCases, JudgesOneLine) {
    const KitCase &c = GetParam();
    EXPECT_EQ(!kitBypasses(QString::fromUtf8(c.path), QString::fromUtf8(c.text)).isEmpty(), c.refused);
}

INSTANTIATE_TEST_SUITE_P(
    KitSpelling, KitSpellingCases,
    ::testing::Values(
        KitCase{"FeatureColourFromHex", "wallet/X.cpp",
                "v->setBackgroundColor(CommUtls::colorWithHexString(QStringLiteral(\"#f1f0f6\")));", true},
        KitCase{"FeatureColourThroughKit", "wallet/X.cpp", "v->setBackgroundColor(Design::hex(\"#f1f0f6\"));", false},
        KitCase{"FeatureScalesDirectly", "shop/orders/X.cpp", "return ui::Screen::scaledY(44);", true},
        KitCase{"FeatureScalesUnqualified", "posts/X.cpp", "const qreal h = Screen::scaledY (44);", true},
        KitCase{"FeatureScalesThroughKit", "shop/orders/X.cpp", "return Design::s(44);", false},
        KitCase{"FeatureCopiesTheTip", "treasure/X.h",
                "inline const QString kTip = QStringLiteral(\"请检查您的网络,稍后再试\");", true},
        KitCase{"FeatureTipsThroughKit", "treasure/X.cpp", "Feedback::tip(Failure::kNetworkTip, view());", false},
        KitCase{"ShorterTipIsAnother", "shake/X.cpp", "const QString kNonceTip = QStringLiteral(\"请检查您的网络\");",
                false},
        KitCase{"TipInAComment", "app/X.cpp", "// shows \"请检查您的网络,稍后再试\" while the host is down", false},
        KitCase{"CallInABlockComment", "app/X.cpp", "/* not CommUtls::colorWithHexString(x) */", false},
        KitCase{"CallNamedInAText", "me/X.cpp", "QStringLiteral(\"ui::Screen::scaledY(\")", false},
        KitCase{"QuoteCharacterBeforeACall", "me/X.cpp", "text.count(u'\"'); Screen::scaledY(4);", true},
        KitCase{"ShellColourFromHex", "app/X.cpp", "CommUtls::colorWithHexString(text)", true},
        KitCase{"KitWrapsTheColour", "core/ui/kit/Design.h",
                "return CommUtls::colorWithHexString(QLatin1String(text));", false},
        KitCase{"CoreHoldsTheTip", "core/net/Failure.h",
                "static inline const QString kNetworkTip = QStringLiteral(\"请检查您的网络,稍后再试\");", false},
        KitCase{"PlatformScales", "platform/ui/View.cpp", "return ui::Screen::scaledY(10);", false}),
    [](const ::testing::TestParamInfo<KitCase> &info) { return std::string(info.param.name); });

// The sources below src/, by path relative to it. (The include rule above walks the
// same tree and can take it from here.)
QHash<QString, QString> sourceTree() {
    const QString root = QStringLiteral(YD_PROJECT_DIR "/src/");
    QHash<QString, QString> texts;
    for (QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            texts.insert(file.fileName().mid(root.size()), QString::fromUtf8(file.readAll()));
    }
    return texts;
}

TEST(KitSpelling, SourceTreeKeepsIt) {
    const QHash<QString, QString> tree = sourceTree();
    ASSERT_GT(tree.size(), 100); // the tree was found
    QStringList broken;
    QStringList tipCopies;
    for (auto it = tree.cbegin(); it != tree.cend(); ++it) {
        for (const QString &line : kitBypasses(it.key(), it.value()))
            broken << it.key() + QStringLiteral(" ") + line;
        if (it.value().contains(u'"' + kNetworkTipText + u'"'))
            tipCopies << it.key();
    }
    EXPECT_TRUE(broken.isEmpty()) << broken.join(u'\n').toStdString();
    // Core too keeps the tip once, where Failure decides between it and a refusal's words.
    EXPECT_EQ(tipCopies, QStringList{QStringLiteral("core/net/Failure.h")});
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
