#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct JQXPicModel;
struct JQXPictureModel;

// Picture addresses as every community page builds them: a whole address stays as it
// is, a path is joined to the image host (one "/" between them).
class JQXPictureUrl {
public:
    static QString urlFor(const QString &pathOrUrl);
    // Full-size or small pictures of a post, in its order.
    static QStringList fullUrls(const QList<JQXPicModel> &pics);
    static QStringList smallUrls(const QList<JQXPicModel> &pics);
    static QStringList urls(const QList<JQXPictureModel> &pictures);
};
