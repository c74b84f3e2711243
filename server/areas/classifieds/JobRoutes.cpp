// Jobs: the list of a city (or of every city) and one job's detail.
#include "server/Helpers.h"
#include "server/Routes.h"
#include "server/areas/classifieds/ClassifiedsRoutes.h"

namespace server::classifieds {

namespace {

// Each entry pairs a reply field with the row column it is read from, so a column named here must
// also stand in jobList's SELECT.
const Key kJobKeys[] = {
    {"id", "id", As::Number},        {"logoUrl", "logo_path", As::Picture}, {"jobName", "job_name"},
    {"compAddress", "comp_address"}, {"jobSalary", "job_salary"},           {"compName", "comp_name"},
};

// jobDetail selects the whole row, so this table alone decides which columns a reader gets. The
// joined picture paths are left out because jobDetail turns them into an array itself.
const Key kJobDetailKeys[] = {
    {"id", "id", As::Number},
    {"compAddress", "comp_address"},
    {"contactEmail", "contact_email"},
    {"compName", "comp_name"},
    {"compDesc", "comp_desc"},
    {"jobSalary", "job_salary"},
    {"logoUrl", "logo_path", As::Picture},
    {"jobDesc", "job_desc"},
    {"contactTel", "contact_tel"},
    {"jobName", "job_name"},
    {"releasedRegion", "released_region"},
};

// "cityName" is optional: without it every city's jobs, newest first.
Reply jobList(Call &call) {
    // A missing or blank parameter gives an empty key, which selects the unfiltered query below.
    const QString city = cityKey(call.text(QStringLiteral("cityName")));
    const QString columns =
        QStringLiteral("SELECT id, logo_path, job_name, comp_address, job_salary, comp_name FROM company_jobs");
    // The comparison is exact, so the city column must hold the cityKey form: "西安市" is looked up
    // as "西安".
    const auto rows = city.isEmpty()
                          ? call.db().select(columns + QStringLiteral(" ORDER BY id DESC"))
                          : call.db().select(columns + QStringLiteral(" WHERE city = ? ORDER BY id DESC"), {city});
    return success(rowsJson(call, rows, kJobKeys));
}

Reply jobDetail(Call &call) {
    // An id that is not a positive whole number skips the query and ends in the same refusal as an
    // id without a row.
    const auto id = positiveId(call.text(QStringLiteral("compId")).trimmed());
    const auto row =
        id ? call.db().selectOne(QStringLiteral("SELECT * FROM company_jobs WHERE id = ?"), {*id}) : std::nullopt;
    if (!row)
        return refusal(QStringLiteral("职位不存在"));
    QJsonObject detail = rowJson(call, *row, kJobDetailKeys);
    detail.insert(QStringLiteral("picUrls"), pictureUrls(call, row->value(QStringLiteral("pic_paths")).toString()));
    return success(detail);
}

} // namespace

// Both handlers work without an account, so neither may come to rely on call.userId while access
// is public.
void addJobRoutes(RouteTable &routes) {
    routes.add(QStringLiteral("main/companyJob/list"), Get | Post, Access::Public, jobList);
    routes.add(QStringLiteral("main/companyJob/findCompJobDetail"), Get | Post, Access::Public, jobDetail);
}

} // namespace server::classifieds
