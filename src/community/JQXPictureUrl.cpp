/*
 * Builds address lists for the picture views, sending each path through urlFor() so that the rule
 * for joining the host stays in one place. Each list has one entry per picture, in the given
 * order.
 */
#include "community/JQXPictureUrl.h"

#include "community/JQXPicModel.h"
#include "community/JQXPictureModel.h"
#include "core/ui/kit/Design.h"

QString JQXPictureUrl::urlFor(const QString &pathOrUrl) {
    return Design::imageUrl(pathOrUrl);
}

QStringList JQXPictureUrl::fullUrls(const QList<JQXPicModel> &pics) {
    QStringList out;
    for (const auto &p : pics)
        out << urlFor(p.pic);
    return out;
}

QStringList JQXPictureUrl::smallUrls(const QList<JQXPicModel> &pics) {
    QStringList out;
    // A post without a small picture falls back to the full one instead of being skipped, so index
    // i means the same picture here and in fullUrls().
    for (const auto &p : pics)
        out << urlFor(p.small_pic.isEmpty() ? p.pic : p.small_pic);
    return out;
}

QStringList JQXPictureUrl::urls(const QList<JQXPictureModel> &pictures) {
    QStringList out;
    for (const auto &p : pictures)
        out << urlFor(p.url);
    return out;
}
