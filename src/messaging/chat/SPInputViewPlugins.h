#pragma once

#include "kits/im/ui/IMInputView.h"
#include "messaging/contacts/SPContactListControllerDelegate.h"
#include "platform/foundation/LifeToken.h"

// "送桃": gives peaches to the chat partner through the peach wallet's page and, once
// the gift is accepted, sends the peach message.
class SPInputViewPluginCallingCard : public kits::IMInputPlugin, public SPContactListControllerDelegate {
public:
    QIcon pluginIconImage() const override;
    QString pluginName() const override { return QStringLiteral("送桃"); }
    void pluginDidClicked() override;

    QString personID() const { return m_personID; }
    void setPersonID(const QString &personID) { m_personID = personID; }
    // Sends a peach message of that count into the conversation; nothing for no text.
    void sendContactCardWithPersonId(const QString &count);
    void contactListController(SPContactListController *picker, const QStringList &personIDs) override;

    // What a failed peach message leaves in the conversation after an accepted gift.
    static inline const QString kFailedNote = QStringLiteral("送蟠桃失败");

private:
    QString m_personID;
    platform::LifeToken m_life;
};

// The same gift followed by a greeting message and a local note of the outcome; no
// page installs it.
class SPInputViewPluginGreeting : public kits::IMInputPlugin {
public:
    QIcon pluginIconImage() const override;
    QString pluginName() const override { return QStringLiteral("送桃"); }
    void pluginDidClicked() override;

    QString personID() const { return m_personID; }
    void setPersonID(const QString &personID) { m_personID = personID; }
    QString nickName() const { return m_nickName; }
    static constexpr qint64 kNoteDelayMs = 1000;

private:
    QString m_personID;
    QString m_nickName;
    platform::LifeToken m_life;
};

// "阅后即焚": asks for a short text and sends it as a burn-after-reading message; no
// page installs it.
class SPInputViewPluginTransparent : public kits::IMInputPlugin {
public:
    QIcon pluginIconImage() const override;
    QString pluginName() const override { return QStringLiteral("阅后即焚"); }
    void pluginDidClicked() override;

private:
    platform::LifeToken m_life;
};
