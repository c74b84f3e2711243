#pragma once

#include "app/JQXAdvModel.h"
#include "app/JQXRootModel.h"
#include "app/JQXRootService.h"
#include "core/net/BaseViewModel.h"

#include <memory>

// The start page's view model. A version answer emits nil on updatedContentSignal, an
// advert answer kAdvPicsTag; an answer that is not a JSON object emits nothing.
class JQXRootViewModel : public BaseViewModel {
    Q_OBJECT
public:
    static inline const QString kAdvPicsTag = QStringLiteral("advPics");

    explicit JQXRootViewModel(QObject *parent = nullptr);
    ~JQXRootViewModel() override;

    void checkVersion(const QVariantMap &params);
    void getAdvArr(const QVariantMap &params);

    const JQXRootModel &rootModel() const { return m_rootModel; }
    const JQXAdvModel &advModel() const { return m_advModel; }
    JQXRootService &rootService() { return *m_rootService; }

private:
    JQXRootModel m_rootModel;
    JQXAdvModel m_advModel;
    std::unique_ptr<JQXRootService> m_rootService;
};
