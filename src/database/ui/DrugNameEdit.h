#pragma once

#include <QLineEdit>
#include <functional>
#include <optional>

namespace diurna {

// The drug-name field of a new medication: what the user types is a prefix in capitals, and the
// field completes it with the first catalogue name that starts with it, the completed part
// selected so that typing on replaces it.
class DrugNameEdit : public QLineEdit {
    Q_OBJECT

  public:
    // The first catalogue name that starts with a prefix.
    using Lookup = std::function<std::optional<QString>(const QString& prefix)>;

    explicit DrugNameEdit(Lookup lookup, QWidget* parent = nullptr);

    // Empties the field and the typed prefix.
    void restart();
    const QString& typedPrefix() const { return prefix_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void showCompletion();

    Lookup lookup_;
    QString prefix_;
};

} // namespace diurna
