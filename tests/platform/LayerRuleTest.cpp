// Each layer includes only the layers below it: platform < kits < core < the features <
// app. The features stand side by side: one opens another's pages through the page
// router, and uses another's data only where src/FeatureTies.txt declares that tie. A
// file that reaches up or sideways otherwise ties its layer to code built beside or on
// top of it.
#include <gtest/gtest.h>

#include <functional>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace {

const QStringList kBelowFeatures = {QStringLiteral("platform"), QStringLiteral("kits"), QStringLiteral("core")};

// The features' data ties (feature, the feature whose client, service, models or page
// bases it uses), as src/FeatureTies.txt declares them and the build links them. Every
// other include between features is refused. A tie may name a floor inside a feature
// ("shop/data"): files below that folder are their own feature.
struct Tie {
    QString from;
    QString to;
    QString why;
};

// The ties of a ties file, or nothing and `error` naming the first line that is not
// "feature -> feature: why" (a tie the build would not link must not pass here either).
QList<Tie> parseTies(const QString &text, QString *error = nullptr) {
    static const QRegularExpression line(QStringLiteral(R"re(^([a-z/]+) -> ([a-z/]+): (.+)$)re"));
    QList<Tie> ties;
    for (const QString &raw : text.split(u'\n')) {
        if (raw.isEmpty() || raw.startsWith(u'#'))
            continue;
        const QRegularExpressionMatch m = line.match(raw);
        if (!m.hasMatch()) {
            if (error)
                *error = raw;
            return {};
        }
        ties.append({m.captured(1), m.captured(2), m.captured(3)});
    }
    return ties;
}

const QList<Tie> &declaredTies() {
    static const QList<Tie> ties = [] {
        QFile file(QStringLiteral(YD_PROJECT_DIR "/src/FeatureTies.txt"));
        return file.open(QIODevice::ReadOnly) ? parseTies(QString::fromUtf8(file.readAll())) : QList<Tie>{};
    }();
    return ties;
}

// A cycle among the ties, of any length, as "a > b > c > a"; empty when there is none.
QString tieCycle(const QList<Tie> &ties) {
    QHash<QString, QStringList> uses;
    for (const Tie &tie : ties)
        uses[tie.from] << tie.to;
    QHash<QString, int> state; // absent: unseen, 1: on the current road, 2: done
    QStringList road;
    QString found;
    std::function<bool(const QString &)> visit = [&](const QString &feature) {
        state[feature] = 1;
        road << feature;
        for (const QString &next : uses.value(feature)) {
            if (state.value(next) == 1) {
                found = road.mid(road.indexOf(next)).join(QStringLiteral(" > ")) + QStringLiteral(" > ") + next;
                return true;
            }
            if (state.value(next) == 0 && visit(next))
                return true;
        }
        road.removeLast();
        state[feature] = 2;
        return false;
    };
    for (const Tie &tie : ties)
        if (state.value(tie.from) == 0 && visit(tie.from))
            return found;
    return {};
}

bool declaredTie(const QString &from, const QString &to) {
    for (const Tie &tie : declaredTies())
        if (from == tie.from && to == tie.to)
            return true;
    return false;
}

// The layer or feature a path below src/ belongs to: its top folder, or the floor a tie
// names inside it.
QString unitOf(const QString &path) {
    const QString nested = path.section(u'/', 0, 1);
    for (const Tie &tie : declaredTies())
        if (nested == tie.from || nested == tie.to)
            return nested;
    return path.section(u'/', 0, 0);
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
    const QString layer = unitOf(relativePath);
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"),
                                            QRegularExpression::MultilineOption);
    QStringList found;
    for (auto it = include.globalMatch(text); it.hasNext();) {
        const QString target = it.next().captured(1);
        if (!target.contains(u'/'))
            continue; // a file beside it, such as the generated "X.moc"
        if (target.startsWith(u"..") || !mayInclude(layer, unitOf(target)))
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
        LayerCase{"ShopPagesOnTheirData", "shop/orders/X.cpp", "#include \"shop/data/ShopMoney.h\"", false},
        LayerCase{"ShopDataReachesPages", "shop/data/X.h", "#include \"shop/orders/OrderState.h\"", true},
        LayerCase{"MeOnShopData", "me/X.h", "#include \"shop/data/JQXOrderCenterService.h\"", false},
        LayerCase{"MeReachesShopPages", "me/X.cpp", "#include \"shop/orders/JQXMyOrderViewController.h\"", true},
        LayerCase{"FeatureClimbsRelative", "posts/X.cpp", "#include \"../community/JQXCommunitClient.h\"", true},
        LayerCase{"ShellReachesFeature", "app/X.cpp", "#include \"wallet/JQXBalanceViewController.h\"", false},
        LayerCase{"MainBesideTheFolders", "main.cpp", "#include \"app/AppDelegate.h\"", false}),
    [](const ::testing::TestParamInfo<LayerCase> &info) { return std::string(info.param.name); });

// The sources below src/, by path relative to it.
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

TEST(LayerRule, SourceTreeKeepsIt) {
    const QHash<QString, QString> tree = sourceTree();
    ASSERT_GT(tree.size(), 100); // the tree was found
    QStringList broken;
    for (auto it = tree.cbegin(); it != tree.cend(); ++it)
        for (const QString &target : layerViolations(it.key(), it.value()))
            broken << it.key() + QStringLiteral(" -> ") + target;
    EXPECT_TRUE(broken.isEmpty()) << broken.join(u'\n').toStdString();
}

// A cycle of ties, of any length, would knot its features into one again: the build
// could link none of them alone.
struct TieCase {
    const char *name;
    const char *ties;
    const char *cycle; // "" when the ties stand
};

class TieCycleCases : public ::testing::TestWithParam<TieCase> {};

TEST_P(TieCycleCases, FindsTheCycle) {
    const TieCase &c = GetParam();
    QString error;
    const QList<Tie> ties = parseTies(QString::fromUtf8(c.ties), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(tieCycle(ties).toStdString(), c.cycle);
}

INSTANTIATE_TEST_SUITE_P(
    Ties, TieCycleCases,
    ::testing::Values(TieCase{"None", "# nothing tied\n", ""}, TieCase{"Chain", "a -> b: x\nb -> c: y\n", ""},
                      TieCase{"Diamond", "a -> b: x\na -> c: y\nb -> d: z\nc -> d: w\n", ""},
                      TieCase{"FloorInsideAFeature", "shop -> shop/data: x\nme -> shop/data: y\n", ""},
                      TieCase{"ToItself", "a -> a: x\n", "a > a"},
                      TieCase{"BothWays", "a -> b: x\nb -> a: y\n", "a > b > a"},
                      TieCase{"ThreeFeatures", "a -> b: x\nb -> c: y\nc -> a: z\n", "a > b > c > a"},
                      TieCase{"BehindAChain", "x -> a: w\na -> b: x\nb -> c: y\nc -> b: z\n", "b > c > b"},
                      TieCase{"FloorBackToItsPages", "shop -> shop/data: x\nshop/data -> shop: y\n",
                              "shop > shop/data > shop"}),
    [](const ::testing::TestParamInfo<TieCase> &info) { return std::string(info.param.name); });

TEST(LayerRule, TieWithoutItsReasonIsRefused) {
    QString error;
    EXPECT_TRUE(parseTies(QStringLiteral("a -> b: x\nposts -> community\n"), &error).isEmpty());
    EXPECT_EQ(error, QStringLiteral("posts -> community"));
}

// The declared ties: read, free of cycles, and between folders that exist.
TEST(LayerRule, DeclaredTiesStand) {
    ASSERT_FALSE(declaredTies().isEmpty());
    EXPECT_EQ(tieCycle(declaredTies()).toStdString(), "");
    for (const Tie &tie : declaredTies()) {
        EXPECT_FALSE(tie.why.trimmed().isEmpty()) << tie.from.toStdString();
        for (const QString &folder : {tie.from, tie.to})
            EXPECT_TRUE(QDir(QStringLiteral(YD_PROJECT_DIR "/src/") + folder).exists()) << folder.toStdString();
    }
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
    static const QRegularExpression token(
        QStringLiteral(R"re('(?:[^'\\\n]|\\.)+'|"(?:[^"\\\n]|\\.)*"|//[^\n]*|/\*[\s\S]*?\*/)re"));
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
