// Tests of the main window: the real window on the offscreen platform, its dialogs answered by a script.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>
#include <QtTest>
#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/gui/uDialogosVaranex.h"
#include "app/gui/uFrmVaranex.h"
#include "app/gui/uJanelaRelatorio.h"
#include "bench/gerador.h"
#include "consolidation/uConsolidacao.h"
#include "tests/apoio/bloco9.h"
#include "util/configuracao_regional.h"

namespace {

// One call the window made to its dialogs, with whether the hourglass was on at that moment.
struct TChamada {
    // Beside the kinds listed on this field, EscolheArquivoRelatorio records the kind "salvar"
    // with the suggested file name. The kind is compared as plain text, so a misspelt expected
    // kind shows up only as a mismatch in CONFERE_CHAMADAS.
    QString Tipo;  // "abrir" (Texto = the file name the dialog opened on), "info", "pergunta", "erro"
    // The file the dialog opened on or the message shown, compared exactly, so accents, line
    // breaks and trailing blanks all count.
    QString Texto;
    // Read by AmpulhetaLigada at the moment of the call. This lets a test tell a message given
    // while a run still holds the busy cursor from one given after the cursor is back.
    bool Ampulheta = false;
    // All three fields must match. CONFERE_CHAMADAS compares whole vectors with this, so the count
    // and the order of the calls matter too.
    bool operator==(const TChamada& o) const { return Tipo == o.Tipo && Texto == o.Texto && Ampulheta == o.Ampulheta; }
};

// Builds the readable form used in failure messages. For example, {"info", "x", true} becomes
// "info(x)+ampulheta", and calls are joined by "; ". An empty vector gives an empty string.
QString Descreve(const std::vector<TChamada>& chamadas) {
    QStringList partes;
    for (const auto& c : chamadas)
        partes
            << QStringLiteral("%1(%2)%3").arg(c.Tipo, c.Texto, c.Ampulheta ? QStringLiteral("+ampulheta") : QString());
    return partes.join(QStringLiteral("; "));
}

// The hourglass of a run: with the arrow, as the window still answers while it works.
bool AmpulhetaLigada() {
    // overrideCursor gives the top of the application's override-cursor stack, or null when no
    // override is set. A null result reads as off.
    const QCursor* c = QGuiApplication::overrideCursor();
    // Only Qt::BusyCursor counts: a run that set Qt::WaitCursor would read as off here.
    return c && c->shape() == Qt::BusyCursor;
}

// The dialogs of the tests: answers given in advance, every call recorded.
class TDialogosRoteiro : public IDialogosVaranex {
public:
    // Answers of the open dialog; no value = cancel. For the branch files' dialog, several files at once
    // are given in one answer separated by line breaks.
    std::deque<std::optional<QString>> Arquivos;
    // Consumed front first, one entry per question. An empty queue makes PerguntaSimNao answer No
    // and set SemResposta.
    std::deque<bool> Respostas;                           // answers of the Yes/No question
    // Kept apart from Arquivos, so a save answer is never taken by an open dialog.
    // CONFERE_CHAMADAS does not check that this queue was emptied.
    std::deque<std::optional<QString>> ArquivosRelatorio;  // answers of the report's save dialog
    // Every call of the five dialog methods is appended in call order, including calls the script
    // had no answer for.
    std::vector<TChamada> Chamadas;
    // Once set it is never cleared, so one unanswered request anywhere in a test makes
    // CONFERE_CHAMADAS fail.
    bool SemResposta = false;  // the window asked something the script did not answer

    // The call is recorded before any answer is taken, so a call with an empty queue still appears
    // in Chamadas. That case sets SemResposta and acts as a cancel.
    std::optional<QString> EscolheArquivo(QWidget*, const QString& VfUltimoArquivo) override {
        Chamadas.push_back({QStringLiteral("abrir"), VfUltimoArquivo, AmpulhetaLigada()});
        if (Arquivos.empty()) {
            SemResposta = true;
            return std::nullopt;
        }
        // The front entry is read twice before it is popped: once for whether it is a cancel and
        // once for its text. value_or gives an empty string for a cancel, and that string is never
        // returned.
        const bool cancela = !Arquivos.front().has_value();
        const QString nome = Arquivos.front().value_or(QString());
        Arquivos.pop_front();
        if (cancela) return std::nullopt;
        return nome;
    }
    // Goes through EscolheArquivo, so the branch dialog is recorded as "abrir" and takes its
    // answer from the same Arquivos queue. An answer of "a\nb" gives {"a", "b"}, and a cancel
    // gives an empty list.
    QStringList EscolheArquivos(QWidget* VfDono, const QString& VfUltimoArquivo) override {
        const std::optional<QString> r = EscolheArquivo(VfDono, VfUltimoArquivo);
        return r ? r->split(QLatin1Char('\n')) : QStringList();
    }
    // The same pattern as EscolheArquivo, but it reads the ArquivosRelatorio queue and records the
    // suggested name under the kind "salvar".
    std::optional<QString> EscolheArquivoRelatorio(QWidget*, const QString& VfSugestao) override {
        Chamadas.push_back({QStringLiteral("salvar"), VfSugestao, AmpulhetaLigada()});
        if (ArquivosRelatorio.empty()) {
            SemResposta = true;
            return std::nullopt;
        }
        const bool cancela = !ArquivosRelatorio.front().has_value();
        const QString nome = ArquivosRelatorio.front().value_or(QString());
        ArquivosRelatorio.pop_front();
        if (cancela) return std::nullopt;
        return nome;
    }
    // Only recorded, since an information box has nothing to answer.
    void Informa(QWidget*, const QString& VfMensagem) override {
        Chamadas.push_back({QStringLiteral("info"), VfMensagem, AmpulhetaLigada()});
    }
    // An empty queue gives No, so the window takes its No path instead of waiting, and the test
    // then fails through SemResposta.
    bool PerguntaSimNao(QWidget*, const QString& VfMensagem) override {
        Chamadas.push_back({QStringLiteral("pergunta"), VfMensagem, AmpulhetaLigada()});
        if (Respostas.empty()) {
            SemResposta = true;
            return false;
        }
        bool r = Respostas.front();
        Respostas.pop_front();
        return r;
    }
    // Only recorded. Tests look at the last call's text, or pop it, because error texts carry
    // paths that vary.
    void MostraErro(QWidget*, const QString& VfMensagem) override {
        Chamadas.push_back({QStringLiteral("erro"), VfMensagem, AmpulhetaLigada()});
    }
};

// The message texts the window must pass to the dialogs. Calls are compared by whole-string
// equality, so every accent and full stop in these constants matters.
const QString MsgNaMatriz = QStringLiteral("Arquivo SPED já incluído na matriz.");
const QString MsgNasFiliais = QStringLiteral("Arquivo SPED já incluído nas filiais.");
const QString MsgInformeMatriz = QStringLiteral("Informe o arquivo SPED da matriz.");
const QString MsgPergunta = QStringLiteral("Não foi informado nenhum arquivo SPED de filiais. Deseja continuar?");
const QString MsgConcluida = QStringLiteral("Unificação Concluida.");
const QString MsgCancelada = QStringLiteral("Unificação cancelada.");

// An expected open call. The dialog is expected with the hourglass off, and an empty name means
// nothing has been chosen yet in that scene.
TChamada Abrir(const QString& ultimo) { return {QStringLiteral("abrir"), ultimo, false}; }
// The hourglass defaults to off. Concluida passes true, because the success message is expected
// while the run still holds the busy cursor.
TChamada Info(const QString& m, bool ampulheta = false) { return {QStringLiteral("info"), m, ampulheta}; }
// The question about having no branch files; it is always expected with the hourglass off.
TChamada Pergunta() { return {QStringLiteral("pergunta"), MsgPergunta, false}; }
// Declared ahead of its definition so that Concluida, just below, can read the written output.
QByteArray LeBytes(const QString& caminho);
// QFile::encodeName gives the path in the local 8-bit file-system encoding. The std::string APIs,
// such as UnificaParaArquivo, need that form for accented names.
std::string CaminhoDoSistema(const QString& caminho) { return QFile::encodeName(caminho).toStdString(); }
// The message of success: where the file went, its lines (as the file has them now) and the warnings.
TChamada Concluida(const QString& saida, const QString& avisos = QStringLiteral("nenhum")) {
    // Counts the CR LF pairs in the output as it is on disk, so the expected message must be built
    // after the run has written it.
    const qlonglong linhas = LeBytes(saida).count("\r\n");
    // The count is formatted with Brazilian grouping, so 1234 lines read "1.234". The warnings
    // text defaults to "nenhum" and otherwise carries a count, for example "1".
    return Info(MsgConcluida + QStringLiteral("\n\nArquivo gravado: %1\nLinhas: %2\nAvisos: %3")
                                   .arg(saida, QLocale(QLocale::Portuguese, QLocale::Brazil).toString(linhas), avisos),
                true);
}

// The file's bytes, each line followed by CR LF. Lines are 8-bit text (Windows-1252).
void GravaLinhas(const QString& caminho, const std::vector<std::string>& linhas) {
    // QVERIFY2 inside a void helper only returns from this helper on failure. The test is marked
    // failed, and the calling test goes on with a missing or partial file.
    QFile f(caminho);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(caminho));
    for (const auto& l : linhas) {
        f.write(l.data(), static_cast<qint64>(l.size()));
        // CR LF follows every line, the last one included, so each file ends in CR LF. An empty
        // vector gives an empty file.
        f.write("\r\n", 2);
    }
}

// On failure it returns a readable marker instead of empty bytes. Two unreadable files therefore
// never compare equal as empty, and QCOMPARE shows which path failed.
QByteArray LeBytes(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<não foi possível ler ") + caminho.toUtf8() + ">";
    return f.readAll();
}

// Block 0 of a file of one establishment.
std::vector<std::string> RegistrosSped(const std::string& nome, const std::string& cnpj, const std::string& codEst) {
    return {
        "|0000|006|0|||01012024|31012024|" + nome + "|" + cnpj + "|SP|3550308||00|0|",
        "|0001|0|",
        "|0100|JOAO CONTADOR|12345678901|SP123456|11222333000181|01310100|AV PAULISTA|1000||BELA VISTA|1133334444||"
        "contador@exemplo.com.br|3550308|",
        "|0110|1|1|1|1|",
        "|0140|" + codEst + "|" + nome + "|" + cnpj + "|SP|123456789|3550308|||",
        "|0990|6|",
    };
}

// The whole file, with its block 9: it raises no warning about the inputs.
std::vector<std::string> ArquivoSped(const std::string& nome, const std::string& cnpj, const std::string& codEst) {
    // The same six records passed through apoio::ComBloco9. Tests that add records of their own
    // call it themselves after inserting them.
    return apoio::ComBloco9(RegistrosSped(nome, cnpj, codEst));
}

// Runs the command line on the same inputs; returns its output file's bytes.
QByteArray SaidaDoComando(const QStringList& arquivos, const QString& saida) {
    // VARANEX_CLI is a path fixed by the build. The arguments are the inputs as given, including
    // flags such as "--converter-utf8", followed by "-o" and the output.
    QProcess cli;
    QStringList argumentos = arquivos;
    argumentos << QStringLiteral("-o") << saida;
    cli.start(QStringLiteral(VARANEX_CLI), argumentos);
    // waitForFinished(-1) waits without a timeout. Any abnormal end or nonzero exit returns a
    // marker carrying the command's stderr, so the QCOMPARE that follows prints why the command
    // failed.
    if (!cli.waitForFinished(-1) || cli.exitStatus() != QProcess::NormalExit || cli.exitCode() != 0)
        return QByteArray("<o comando falhou: ") + cli.readAllStandardError() + ">";
    // The command's own output file, read back the same way as the window's.
    return LeBytes(saida);
}

// The window with its scripted dialogs, shown, and a temporary folder for its files.
struct TCena {
    // Declared before Janela because members are built in declaration order and the window takes a
    // reference to this object. In reverse order, the window is destroyed before the dialogs it
    // refers to.
    TDialogosRoteiro Dialogos;
    // Owned by the scene, so each test gets a fresh window whose remembered last file and report
    // start empty.
    std::unique_ptr<TFrmVaranexSPED> Janela;
    // Declared last, so it is destroyed first, before the window. Every file a test writes lives
    // here, apart from the screenshots and the command's example inputs.
    QTemporaryDir Pasta;

    // Shown at once, so isVisible checks hold. Tests that check geometry, focus or screenshots
    // also wait for the window to be exposed.
    TCena() : Janela(std::make_unique<TFrmVaranexSPED>(Dialogos)) { Janela->show(); }

    template <class T>
    T* Controle(const char* nome) const {
        // findChild searches recursively by objectName and gives null when no child matches. The
        // tests mostly dereference the result directly, so a renamed control fails as a crash
        // rather than as a message.
        return Janela->findChild<T*>(QString::fromLatin1(nome));
    }
    QLineEdit* EdtMatriz() const { return Controle<QLineEdit>("EdtMatriz"); }
    QLineEdit* EdtEmpresa() const { return Controle<QLineEdit>("EdtEmpresa"); }
    QListWidget* CheckFiliais() const { return Controle<QListWidget>("CheckFiliais"); }
    QPushButton* Botao(const char* nome) const { return Controle<QPushButton>(nome); }
    TJanelaRelatorio* JanelaRelatorio() const { return Controle<TJanelaRelatorio>("JanelaRelatorio"); }

    // Builds a path only, whether or not the file exists. Several tests answer dialogs with paths
    // that are never created.
    QString Caminho(const QString& nome) const { return Pasta.filePath(nome); }
    // Writes the lines with CR LF endings and returns the path. The same path is built twice, so
    // the name must not depend on anything that changes in between.
    QString Grava(const QString& nome, const std::vector<std::string>& linhas) const {
        GravaLinhas(Caminho(nome), linhas);
        return Caminho(nome);
    }
    // Every file made here carries the number 11222333000181, which the warning test treats as the
    // head office's. Branches made this way therefore raise no warning about a different root.
    QString GravaSped(const QString& nome, const std::string& empresa, const std::string& codEst = "") const {
        return Grava(nome, ArquivoSped(empresa, "11222333000181", codEst));
    }

    // A synchronous press and release. The tests read results right after it returns, so the
    // click's handling, a whole run included, completes inside this call.
    void Clica(const char* botao) { QTest::mouseClick(Botao(botao), Qt::LeftButton); }
    // A click on a button whose open dialog gets the answer (no value = cancel).
    void Escolhe(const char* botao, std::optional<QString> resposta) {
        // The answer is queued before the click, because the window asks the dialog while it
        // handles the click.
        Dialogos.Arquivos.push_back(std::move(resposta));
        Clica(botao);
    }
    // One string per entry, as its text followed by "[x]" or "[ ]", for example "/x/a.txt[x]".
    // Order and check state can then be compared in one QCOMPARE.
    QStringList Filiais() const {
        QStringList r;
        for (int i = 0; i < CheckFiliais()->count(); ++i)
            r << CheckFiliais()->item(i)->text() +
                     (CheckFiliais()->item(i)->checkState() == Qt::Checked ? "[x]" : "[ ]");
        return r;
    }
    // Hidden files are included, so a temporary file left behind by a failed or cancelled run
    // shows up in the before/after comparison.
    QStringList ArquivosDaPasta() const { return QDir(Pasta.path()).entryList(QDir::Files | QDir::Hidden); }
};

// Compares the whole sequence of calls. It then requires that nothing went unanswered and that
// every queued open answer and Yes/No answer was used, since a leftover answer means the window
// asked fewer times than scripted. The do/while(0) makes it one statement, and each QVERIFY
// returns from the test on failure.
#define CONFERE_CHAMADAS(cena, ...)                                                                            \
    do {                                                                                                       \
        const std::vector<TChamada> esperadas{__VA_ARGS__};                                                    \
        QVERIFY2((cena).Dialogos.Chamadas == esperadas,                                                        \
                 qPrintable(QStringLiteral("chamadas: %1\nesperadas: %2")                                      \
                                .arg(Descreve((cena).Dialogos.Chamadas), Descreve(esperadas))));               \
        QVERIFY2(!(cena).Dialogos.SemResposta, "a janela pediu uma resposta que o roteiro não tinha");         \
        QVERIFY((cena).Dialogos.Arquivos.empty());                                                             \
        QVERIFY((cena).Dialogos.Respostas.empty());                                                            \
    } while (0)

}  // namespace

// QTest::qExec runs each private slot as a test, and a slot ending in _data supplies the rows for
// the test of the same name. Each test builds its own TCena, so no state passes between tests.
class TTestesJanela : public QObject {
    Q_OBJECT
private slots:
    void windowHasItsControlsTextsAndFixedSize();
    void windowScreenshotSavedInTheBuildFolder();
    void headOfficeDialogCancelledChangesNothing();
    void headOfficeShowsTheCompanyName_data();
    void headOfficeShowsTheCompanyName();
    void invalidHeadOfficeKeepsThePreviousCompany_data();
    void invalidHeadOfficeKeepsThePreviousCompany();
    void openDialogRemembersTheLastFile();
    void branchDialogCancelledChangesNothing();
    void branchEqualToHeadOfficeComparedWithoutBlanks();
    void branchRepeatedByExactText();
    void clearEmptiesTheFields();
    void consolidateDialogCancelledDoesNothing();
    void consolidateWithoutHeadOfficeAsksForIt();
    void consolidateWithoutBranchesAnswerNo();
    void consolidateWithoutBranchesAnswerYesUsesTheHeadOfficeAlone();
    void consolidateWithBranchesUncheckedDoesNotAsk();
    void typedHeadOfficeUsedAsItStands();
    void fullConsolidationEqualsTheCommands();
    void readingFailureShowsFileAndLineAndWritesNothing();
    void outputEqualToAnInputIsRefused();
    void realDialogsOpenAtTheLastFileAndAnswer();
    void progressBarAdvancesWhileConsolidating();
    void reportInItsOwnWindowAfterTheConsolidation();
    void inputWarningsAskedBeforeWriting();
    void utf8TextConvertedByTheCheckBox();
    void reportHighlightsWarningsAndWhatIsNotCarried();
    void severalBranchesAtOnceInTheChosenOrder();
    void filesDroppedOnTheListAndOnTheHeadOffice();
    void branchesRemovedAndReordered();
    void cancelInTheMiddleOfTheConsolidation();
    void closingDuringTheConsolidationCancelsAndCloses();
    void qtStandardDialogsInPortuguese();
    void branchDialogTakesSeveralFilesWithAFilter();
    void consolidationUsesTheWindowsRegionalSettings();
};

void TTestesJanela::windowHasItsControlsTextsAndFixedSize() {
    TCena c;
    // Waits until the window is mapped, so its screen, frame geometry and centring are final
    // before they are checked.
    QVERIFY(QTest::qWaitForWindowExposed(c.Janela.get()));
    TFrmVaranexSPED& j = *c.Janela;
    QCOMPARE(j.objectName(), QStringLiteral("FrmVaranexSPED"));
    QCOMPARE(j.windowTitle(), QStringLiteral("Lumarq / Varanex SPED PIS/COFINS - "));
    // Equal size, minimum and maximum mean the window cannot be resized; together with the missing
    // maximize hint this fixes it at 788 by 438.
    QCOMPARE(j.size(), QSize(788, 438));
    QCOMPARE(j.minimumSize(), QSize(788, 438));
    QCOMPARE(j.maximumSize(), QSize(788, 438));
    const Qt::WindowFlags flags = j.windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(j.font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(j.font().pointSize(), 8);
    // Centred on its screen.
    const QRect tela = j.screen()->availableGeometry();
    // One pixel of tolerance on each axis allows for rounding when the free space is odd. The
    // failure message gives the frame's top-left corner.
    QVERIFY2(qAbs(j.frameGeometry().center().x() - tela.center().x()) <= 1 &&
                 qAbs(j.frameGeometry().center().y() - tela.center().y()) <= 1,
             qPrintable(QStringLiteral("janela em %1,%2").arg(j.frameGeometry().x()).arg(j.frameGeometry().y())));

    // The texts are UTF-8 literals converted with fromUtf8, so the accented and ordinal characters
    // compare as the window shows them.
    const struct {
        const char* Nome;
        const char* Texto;
    } rotulos[] = {
        {"Label1", "SPED Matriz:"},
        {"Label2", "Empresa:"},
        {"Label3", "SPED Filial:"},
        {"Label4", "<- 1º Passo: informe o arquivo SPED da matriz."},
        {"Label5", "<- 2º Passo: informe o(s) arquivo(s) SPED da(s) Filiais (marcados)."},
        {"Label6", "<- 3º Passo: Unifique o Arquivo"},
        {"Label8", "Sistema de unificação de arquivos SPED PIS/COFINS"},
        {"Label9", "O Sistema unifica os dados da Matriz com suas diversas filiais gerando um arquivo consolidado "
                   "obrigatório pela Receita Federal."},
    };
    // Each label must exist, carry the exact text and be visible. QVERIFY2 with the name fails
    // before a null is dereferenced.
    for (const auto& r : rotulos) {
        QLabel* l = c.Controle<QLabel>(r.Nome);
        QVERIFY2(l, r.Nome);
        QCOMPARE(l->text(), QString::fromUtf8(r.Texto));
        QVERIFY2(l->isVisible(), r.Nome);
    }
    for (const char* negrito : {"Label4", "Label5", "Label6", "Label8"})
        QVERIFY2(c.Controle<QLabel>(negrito)->font().bold(), negrito);
    QCOMPARE(c.Controle<QLabel>("Label8")->palette().color(QPalette::WindowText), QColor(0x80, 0, 0));
    QVERIFY(c.Controle<QLabel>("Label9")->wordWrap());
    // Only a non-empty text is required of Label7.
    QVERIFY(!c.Controle<QLabel>("Label7")->text().isEmpty());
    QLabel* imagem = c.Controle<QLabel>("Image8");
    // Checks for null first: a missing Image8 fails here instead of crashing on the pixmap.
    QVERIFY(imagem && !imagem->pixmap().isNull());
    QCOMPARE(imagem->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(!imagem->toolTip().isEmpty());

    QCOMPARE(c.Controle<QGroupBox>("GroupBox1")->title(), QStringLiteral("Matriz"));
    QCOMPARE(c.Controle<QGroupBox>("GroupBox2")->title(), QStringLiteral("Filiais"));
    QCOMPARE(c.Botao("BtnMatriz")->text(), QStringLiteral("..."));
    QCOMPARE(c.Botao("BtnFilial")->text(), QStringLiteral("..."));
    QCOMPARE(c.Botao("BtnLimpar")->text(), QStringLiteral("Limpar Campos"));
    QCOMPARE(c.Botao("BitBtn1")->text(), QStringLiteral("Unificar Arquivo SPED"));
    // Every one of the four main buttons must carry an icon; the loop names the failing one.
    for (const char* b : {"BtnMatriz", "BtnFilial", "BtnLimpar", "BitBtn1"}) QVERIFY2(!c.Botao(b)->icon().isNull(), b);

    QVERIFY(!c.EdtMatriz()->isReadOnly());
    QVERIFY(c.EdtEmpresa()->isReadOnly());
    // A read-only field shown with the tooltip background colour, so it stands apart from the
    // editable head office field above it.
    QCOMPARE(c.EdtEmpresa()->palette().color(QPalette::Base), j.palette().color(QPalette::ToolTipBase));

    // Banner on top, the maroon stripe below it.
    QFrame* banner = c.Controle<QFrame>("Panel1");
    // The stripe starts at y 86, where the 86-pixel banner ends, so the two touch with no gap.
    QFrame* faixa = c.Controle<QFrame>("Panel2");
    QCOMPARE(banner->geometry(), QRect(0, 0, 788, 86));
    QCOMPARE(faixa->geometry(), QRect(0, 86, 788, 9));
    QCOMPARE(faixa->palette().color(QPalette::Window), QColor(0x80, 0, 0));
    QVERIFY(faixa->autoFillBackground());
    QCOMPARE(banner->palette().color(QPalette::Window), j.palette().color(QPalette::Base));

    // The branch button at the right of the list, level with its bottom.
    const QRect lista = c.CheckFiliais()->geometry();
    // The add button must be past the list's right edge with its bottom on the same row as the
    // list's bottom.
    const QRect botaoFilial = c.Botao("BtnFilial")->geometry();
    QVERIFY(botaoFilial.left() > lista.right());
    QCOMPARE(botaoFilial.bottom(), lista.bottom());
    // The step labels at the right of the groups and of the main button, the clear button at the left.
    QVERIFY(c.Controle<QLabel>("Label4")->x() > c.Controle<QGroupBox>("GroupBox1")->geometry().right());
    // Each step label must start to the right of the control it explains.
    QVERIFY(c.Controle<QLabel>("Label5")->x() > c.Controle<QGroupBox>("GroupBox2")->geometry().right());
    QVERIFY(c.Controle<QLabel>("Label6")->x() > c.Botao("BitBtn1")->geometry().right());
    QVERIFY(c.Botao("BtnLimpar")->geometry().right() < c.Botao("BitBtn1")->x());
    // The branch list's own buttons at its right, above the add button; Cancel and the progress only
    // while a run goes on; the report on request once there is one.
    for (const char* b : {"BtnRemover", "BtnSubir", "BtnDescer"}) {
        // The remove, up and down buttons are stacked beside the list and wholly above the add
        // button, each with an icon and a tooltip.
        QVERIFY2(c.Botao(b)->x() > lista.right() && c.Botao(b)->geometry().bottom() < botaoFilial.top(), b);
        QVERIFY2(!c.Botao(b)->icon().isNull() && !c.Botao(b)->toolTip().isEmpty(), b);
    }
    QVERIFY(!c.Botao("BtnCancelar")->isVisible());
    QCOMPARE(c.Botao("BtnCancelar")->text(), QStringLiteral("Cancelar"));
    QVERIFY(c.Botao("BtnRelatorio")->isVisible() && !c.Botao("BtnRelatorio")->isEnabled());
    // Every control lies inside the client area (the report has a window of its own).
    for (QWidget* w : j.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!w->isWindow()) QVERIFY2(QRect(0, 0, 788, 438).contains(w->geometry()), qPrintable(w->objectName()));
    // Building and showing the window alone must ask nothing of the dialogs.
    QVERIFY(c.Dialogos.Chamadas.empty());
}

void TTestesJanela::windowScreenshotSavedInTheBuildFolder() {
    TCena c;
    QVERIFY(QTest::qWaitForWindowExposed(c.Janela.get()));
    // The fields are filled directly, with no dialog and no file read, so the picture shows sample
    // paths without touching the disk.
    c.EdtMatriz()->setText(QStringLiteral("/dados/sped/matriz.txt"));
    c.EdtEmpresa()->setText(QStringLiteral("EMPRESA MODELO LTDA"));
    auto* item = new QListWidgetItem(QStringLiteral("/dados/sped/filial-campinas.txt"), c.CheckFiliais());
    // Entries made by hand need the user-checkable flag before a check state takes effect.
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    item = new QListWidgetItem(QStringLiteral("/dados/sped/filial-recife.txt"), c.CheckFiliais());
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    // grab renders the widget itself, so it works on the offscreen platform without a real screen.
    const QPixmap captura = c.Janela->grab();
    // Dividing by the device pixel ratio compares logical pixels, so the check also holds on
    // high-density screens.
    QCOMPARE(captura.size() / captura.devicePixelRatio(), QSize(788, 438));
    // VARANEX_DIR_BUILD is a build-defined folder. The old picture is removed first, so the exists
    // check proves this run wrote it.
    const QString arquivo = QStringLiteral(VARANEX_DIR_BUILD "/janela-varanex.png");
    QFile::remove(arquivo);
    QVERIFY(captura.save(arquivo, "PNG"));
    QVERIFY(QFile::exists(arquivo));
}

void TTestesJanela::headOfficeDialogCancelledChangesNothing() {
    TCena c;
    c.EdtMatriz()->setText(QStringLiteral("antes.txt"));
    c.Escolhe("BtnMatriz", std::nullopt);
    // A cancelled dialog keeps the path field as it was and leaves the company field empty, since
    // nothing was read.
    QCOMPARE(c.EdtMatriz()->text(), QStringLiteral("antes.txt"));
    QCOMPARE(c.EdtEmpresa()->text(), QString());
    CONFERE_CHAMADAS(c, Abrir(QString()));
}

void TTestesJanela::headOfficeShowsTheCompanyName_data() {
    // The rows check that the company comes from a fixed position on the first line, whatever the
    // record code is. The name is kept without trimming, 8-bit text is converted, and an empty
    // name field is still a valid file.
    QTest::addColumn<QByteArray>("primeiraLinha");
    QTest::addColumn<QString>("empresa");
    QTest::newRow("record 0000") << QByteArray("|0000|006|0|||01012024|31012024|EMPRESA MODELO LTDA|11222333000181|SP|")
                                   << QStringLiteral("EMPRESA MODELO LTDA");
    QTest::newRow("8-bit text") << QByteArray("|0000|006|0|||01012024|31012024|CONSTRU\xC7\xC3O S\xC3O JO\xC3O LTDA|")
                                     << QStringLiteral("CONSTRUÇÃO SÃO JOÃO LTDA");
    QTest::newRow("another code, same item") << QByteArray("|C100|a|b|c|d|e|f|NOME NO ITEM 8|g|")
                                              << QStringLiteral("NOME NO ITEM 8");
    QTest::newRow("nine items, empty name") << QByteArray("|0000|006|0|||01012024|31012024||")
                                            << QString();
    QTest::newRow("blanks kept") << QByteArray("|0000|006|0|||01012024|31012024|  EMPRESA  |")
                                      << QStringLiteral("  EMPRESA  ");
}

void TTestesJanela::headOfficeShowsTheCompanyName() {
    QFETCH(QByteArray, primeiraLinha);
    QFETCH(QString, empresa);
    TCena c;
    // QByteArray::toStdString copies the bytes unchanged, so the 8-bit row reaches the file
    // exactly as written in the data.
    const QString matriz = c.Grava(QStringLiteral("matriz.txt"), {primeiraLinha.toStdString(), "|0001|0|"});
    c.Escolhe("BtnMatriz", matriz);
    // A valid choice fills both fields and raises no message.
    QCOMPARE(c.EdtMatriz()->text(), matriz);
    QCOMPARE(c.EdtEmpresa()->text(), empresa);
    CONFERE_CHAMADAS(c, Abrir(QString()));
}

void TTestesJanela::invalidHeadOfficeKeepsThePreviousCompany_data() {
    QTest::addColumn<QString>("nome");
    // The rows cover files that are too short or have no bars, which are read but refused, and
    // files that cannot be read at all. Only the unreadable case puts the path into the message.
    QTest::addColumn<QByteArray>("conteudo");  // empty = the file does not exist
    QTest::addColumn<QString>("inicioDoErro");
    QTest::newRow("eight items") << QStringLiteral("ruim.txt")
                                 << QByteArray("|0000|006|0|||01012024|31012024|\r\n|0001|0|\r\n")
                                 << QStringLiteral("Arquivo Inválido.");
    // A line with no bars at all is refused with the same message as a short line.
    QTest::newRow("line without bars") << QStringLiteral("ruim.txt") << QByteArray("EMPRESA MODELO LTDA\r\n")
                                      << QStringLiteral("Arquivo Inválido.");
    // A file whose only line is empty is refused too, not taken as an empty company.
    QTest::newRow("empty file") << QStringLiteral("ruim.txt") << QByteArray("\r\n")
                                << QStringLiteral("Arquivo Inválido.");
    // With empty contents the file is never created, so the error comes from the reading itself.
    QTest::newRow("missing file") << QStringLiteral("ruim.txt") << QByteArray()
                                         << QStringLiteral("Não foi possível ler o arquivo \"");
    // The accented name checks that the path in the message survives the conversion to the local
    // encoding and back.
    QTest::newRow("missing file, accented name") << QStringLiteral("matriz-são-joão.txt") << QByteArray()
                                                         << QStringLiteral("Não foi possível ler o arquivo \"");
}

void TTestesJanela::invalidHeadOfficeKeepsThePreviousCompany() {
    QFETCH(QString, nome);
    QFETCH(QByteArray, conteudo);
    QFETCH(QString, inicioDoErro);
    TCena c;
    // A valid file is chosen first so that the company field holds a value the bad choice must
    // keep.
    const QString boa = c.GravaSped(QStringLiteral("boa.txt"), "EMPRESA ANTERIOR");
    const QString ruim = c.Caminho(nome);
    // Writes only non-empty contents; the empty cases stay missing on purpose.
    if (!conteudo.isEmpty()) {
        QFile f(ruim);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    c.Escolhe("BtnMatriz", boa);
    QCOMPARE(c.EdtEmpresa()->text(), QStringLiteral("EMPRESA ANTERIOR"));
    c.Escolhe("BtnMatriz", ruim);
    // The path field takes the new path even though the file was refused; only the company field
    // keeps the old value.
    QCOMPARE(c.EdtMatriz()->text(), ruim);
    QCOMPARE(c.EdtEmpresa()->text(), QStringLiteral("EMPRESA ANTERIOR"));
    // Three calls: the two open dialogs and the error box of the bad file.
    QCOMPARE(c.Dialogos.Chamadas.size(), std::size_t{3});
    const TChamada erro = c.Dialogos.Chamadas.back();
    QCOMPARE(erro.Tipo, QStringLiteral("erro"));
    QVERIFY2(erro.Texto.startsWith(inicioDoErro), qPrintable(erro.Texto));
    // For a missing file the full path must appear in the message, accented name included. Files
    // that exist give exactly "Arquivo Inválido.".
    if (conteudo.isEmpty()) {
        QVERIFY2(erro.Texto.contains(ruim), qPrintable(erro.Texto));
    } else {
        QCOMPARE(erro.Texto, QStringLiteral("Arquivo Inválido."));
    }
    // The error is popped because its text varies with the path; the macro then checks the two
    // opens that remain.
    c.Dialogos.Chamadas.pop_back();
    CONFERE_CHAMADAS(c, Abrir(QString()), Abrir(boa));
}

void TTestesJanela::openDialogRemembersTheLastFile() {
    // One dialog for every choice: each use opens on the last file chosen in it; a cancel keeps it.
    TCena c;
    // Only the head office file is written; the branch path is never created, since adding a
    // branch does not read it.
    const QString matriz = c.GravaSped(QStringLiteral("matriz.txt"), "MATRIZ");
    const QString filial = c.Caminho(QStringLiteral("filial.txt"));
    c.Escolhe("BtnMatriz", matriz);
    c.Escolhe("BtnFilial", filial);
    c.Escolhe("BtnFilial", std::nullopt);
    // The consolidate button's output dialog is the same remembered dialog, so it too opens on the
    // last branch chosen.
    c.Escolhe("BitBtn1", std::nullopt);
    c.Escolhe("BtnMatriz", std::nullopt);
    // Trace: the first dialog opens with nothing, the second on the head office, and the third on
    // the branch. The cancelled branch dialog and the cancelled output dialog both open on the
    // branch and change nothing, and so does the final head office dialog.
    CONFERE_CHAMADAS(c, Abrir(QString()), Abrir(matriz), Abrir(filial), Abrir(filial), Abrir(filial));
}

void TTestesJanela::branchDialogCancelledChangesNothing() {
    TCena c;
    c.Escolhe("BtnFilial", QStringLiteral("/x/filial-a.txt"));
    c.Escolhe("BtnFilial", std::nullopt);
    // The entry added first keeps its text and its check mark after the cancel.
    QCOMPARE(c.Filiais(), QStringList{QStringLiteral("/x/filial-a.txt[x]")});
    CONFERE_CHAMADAS(c, Abrir(QString()), Abrir(QStringLiteral("/x/filial-a.txt")));
}

void TTestesJanela::branchEqualToHeadOfficeComparedWithoutBlanks() {
    TCena c;
    // Typed with blanks around it: the comparison trims both sides.
    c.EdtMatriz()->setText(QStringLiteral("  /x/matriz.txt \t"));
    // Both answers equal the head office path once blanks are trimmed, so each is refused with a
    // message and the list stays empty.
    c.Escolhe("BtnFilial", QStringLiteral("/x/matriz.txt"));
    c.Escolhe("BtnFilial", QStringLiteral(" /x/matriz.txt"));
    QCOMPARE(c.Filiais(), QStringList());
    // Another letter case is another file.
    c.Escolhe("BtnFilial", QStringLiteral("/x/MATRIZ.txt"));
    // The comparison is case-sensitive, so this spelling is added as a new, checked entry.
    QCOMPARE(c.Filiais(), QStringList{QStringLiteral("/x/MATRIZ.txt[x]")});
    // Each refused answer still becomes the dialog's last file, so the following dialog opens on
    // the answer exactly as given, leading blank included.
    CONFERE_CHAMADAS(c, Abrir(QString()), Info(MsgNaMatriz), Abrir(QStringLiteral("/x/matriz.txt")), Info(MsgNaMatriz),
                     Abrir(QStringLiteral(" /x/matriz.txt")));
}

void TTestesJanela::branchRepeatedByExactText() {
    TCena c;
    c.Escolhe("BtnFilial", QStringLiteral("/x/filial-a.txt"));
    c.Escolhe("BtnFilial", QStringLiteral("/x/filial-b.txt"));
    c.CheckFiliais()->item(1)->setCheckState(Qt::Unchecked);
    c.Escolhe("BtnFilial", QStringLiteral("/x/filial-b.txt"));  // unchecked entries count as well
    c.Escolhe("BtnFilial", QStringLiteral("/x/filial-a.txt"));
    // Refusals keep the unchecked state of the second entry, so a repeat check never re-checks an
    // entry.
    QCOMPARE(c.Filiais(), (QStringList{QStringLiteral("/x/filial-a.txt[x]"), QStringLiteral("/x/filial-b.txt[ ]")}));
    // Exact text: another letter case, or a blank, makes a new entry, checked, at the end.
    c.Escolhe("BtnFilial", QStringLiteral("/x/FILIAL-A.txt"));
    // A trailing blank makes a new entry here, while against the head office path blanks are
    // trimmed.
    c.Escolhe("BtnFilial", QStringLiteral("/x/filial-a.txt "));
    QCOMPARE(c.Filiais(), (QStringList{QStringLiteral("/x/filial-a.txt[x]"), QStringLiteral("/x/filial-b.txt[ ]"),
                                       QStringLiteral("/x/FILIAL-A.txt[x]"), QStringLiteral("/x/filial-a.txt [x]")}));
    // Two refusals with the branch message, each followed by a dialog opening on the refused name.
    CONFERE_CHAMADAS(c, Abrir(QString()), Abrir(QStringLiteral("/x/filial-a.txt")),
                     Abrir(QStringLiteral("/x/filial-b.txt")), Info(MsgNasFiliais),
                     Abrir(QStringLiteral("/x/filial-b.txt")), Info(MsgNasFiliais),
                     Abrir(QStringLiteral("/x/filial-a.txt")), Abrir(QStringLiteral("/x/FILIAL-A.txt")));
}

void TTestesJanela::clearEmptiesTheFields() {
    TCena c;
    const QString matriz = c.GravaSped(QStringLiteral("matriz.txt"), "MATRIZ");
    c.Escolhe("BtnMatriz", matriz);
    c.Escolhe("BtnFilial", QStringLiteral("/x/filial-a.txt"));
    // The clear button resets the path, the company and the whole list.
    c.Clica("BtnLimpar");
    QCOMPARE(c.EdtMatriz()->text(), QString());
    QCOMPARE(c.EdtEmpresa()->text(), QString());
    QCOMPARE(c.CheckFiliais()->count(), 0);
    // The dialog still remembers the last file.
    c.Escolhe("BtnFilial", std::nullopt);
    // The final dialog opens on the branch chosen before the clear, so the clear does not touch
    // the remembered file.
    CONFERE_CHAMADAS(c, Abrir(QString()), Abrir(matriz), Abrir(QStringLiteral("/x/filial-a.txt")));
}

void TTestesJanela::consolidateDialogCancelledDoesNothing() {
    // Runs once without and once with a head office. The output dialog comes before any check, so
    // a cancel there says nothing in either case and writes nothing.
    for (bool comMatriz : {false, true}) {
        TCena c;
        if (comMatriz) c.EdtMatriz()->setText(c.GravaSped(QStringLiteral("matriz.txt"), "MATRIZ"));
        // Comparing the folder listing before and after catches both an output file and a
        // temporary file left behind.
        const QStringList antes = c.ArquivosDaPasta();
        c.Escolhe("BitBtn1", std::nullopt);
        QCOMPARE(c.ArquivosDaPasta(), antes);
        // A cancel at the output dialog never turns the busy cursor on.
        QVERIFY(!AmpulhetaLigada());
        CONFERE_CHAMADAS(c, Abrir(QString()));
    }
}

void TTestesJanela::consolidateWithoutHeadOfficeAsksForIt() {
    TCena c;
    QVERIFY(QTest::qWaitForWindowExposed(c.Janela.get()));
    c.Escolhe("BtnFilial", c.GravaSped(QStringLiteral("filial.txt"), "FILIAL"));
    // A path of blanks and a tab counts as no head office at all.
    c.EdtMatriz()->setText(QStringLiteral(" \t "));
    // The focus is put elsewhere first, so a move to the head office field can be seen.
    c.Botao("BitBtn1")->setFocus();
    const QString saida = c.Caminho(QStringLiteral("saida.txt"));
    c.Escolhe("BitBtn1", saida);
    // The output dialog is answered, but the run stops at the head office check and writes
    // nothing.
    QVERIFY(!QFile::exists(saida));
    QCOMPARE(c.Janela->focusWidget(), static_cast<QWidget*>(c.EdtMatriz()));
    // A disabled edit cannot take the focus: the message alone.
    c.Botao("BitBtn1")->setFocus();
    // A disabled field cannot take the focus, so it stays on the button and only the message is
    // given.
    c.EdtMatriz()->setEnabled(false);
    c.Escolhe("BitBtn1", saida);
    QCOMPARE(c.Janela->focusWidget(), static_cast<QWidget*>(c.Botao("BitBtn1")));
    // The output dialog comes before the head office check, so each click opens it before the
    // message.
    CONFERE_CHAMADAS(c, Abrir(QString()), Abrir(c.Caminho(QStringLiteral("filial.txt"))), Info(MsgInformeMatriz),
                     Abrir(saida), Info(MsgInformeMatriz));
}

void TTestesJanela::consolidateWithoutBranchesAnswerNo() {
    TCena c;
    QVERIFY(QTest::qWaitForWindowExposed(c.Janela.get()));
    const QString matriz = c.GravaSped(QStringLiteral("matriz.txt"), "MATRIZ");
    c.Escolhe("BtnMatriz", matriz);
    c.Botao("BitBtn1")->setFocus();
    const QString saida = c.Caminho(QStringLiteral("saida.txt"));
    // No to the question about running without branches.
    c.Dialogos.Respostas.push_back(false);
    c.Escolhe("BitBtn1", saida);
    QVERIFY(!QFile::exists(saida));
    // The focus moves to the branch button so that a branch can be added next; the cursor is back
    // to normal.
    QCOMPARE(c.Janela->focusWidget(), static_cast<QWidget*>(c.Botao("BtnFilial")));
    QVERIFY(!AmpulhetaLigada());
    CONFERE_CHAMADAS(c, Abrir(QString()), Abrir(matriz), Pergunta());
}

void TTestesJanela::consolidateWithoutBranchesAnswerYesUsesTheHeadOfficeAlone() {
    TCena c;
    const QString matriz = c.GravaSped(QStringLiteral("matriz.txt"), "MATRIZ");
    c.Escolhe("BtnMatriz", matriz);
    const QString saida = c.Caminho(QStringLiteral("saida.txt"));
    c.Dialogos.Respostas.push_back(true);
    c.Escolhe("BitBtn1", saida);
    QVERIFY(!AmpulhetaLigada());
    // With no branches the output comes from the head office alone and must equal the command's
    // output for that single file.
    const QByteArray gerado = LeBytes(saida);
    QVERIFY(gerado.startsWith("|0000|006|"));
    QCOMPARE(gerado, SaidaDoComando({matriz}, c.Caminho(QStringLiteral("comando.txt"))));
    // The window keeps its inputs: a second run replaces the file and asks again.
    QFile::remove(saida);
    // The window keeps its inputs, so the second run asks the same question again and writes the
    // same bytes.
    c.Dialogos.Respostas.push_back(true);
    c.Escolhe("BitBtn1", saida);
    QCOMPARE(LeBytes(saida), gerado);
    QCOMPARE(c.EdtMatriz()->text(), matriz);
    // The run leaves the company field as it was after the choice.
    QCOMPARE(c.EdtEmpresa()->text(), QStringLiteral("MATRIZ"));
    // The message of success comes while the hourglass is still on; it is off afterwards.
    CONFERE_CHAMADAS(c, Abrir(QString()), Abrir(matriz), Pergunta(), Concluida(saida), Abrir(saida), Pergunta(),
                     Concluida(saida));
}

void TTestesJanela::consolidateWithBranchesUncheckedDoesNotAsk() {
    TCena c;
    const QString matriz = c.GravaSped(QStringLiteral("matriz.txt"), "MATRIZ");
    // Branches that would stop the run if they were read.
    const QString ruimA = c.Grava(QStringLiteral("ruim-a.txt"), {"LINHA SEM BARRAS"});
    // One branch has a line with no bars and the other does not exist; reading either would stop
    // the run.
    const QString ruimB = c.Caminho(QStringLiteral("nao-existe.txt"));
    c.Escolhe("BtnMatriz", matriz);
    c.Escolhe("BtnFilial", ruimA);
    c.Escolhe("BtnFilial", ruimB);
    // Both entries are unchecked, so neither is read, and the output equals the command run on the
    // head office alone.
    c.CheckFiliais()->item(0)->setCheckState(Qt::Unchecked);
    c.CheckFiliais()->item(1)->setCheckState(Qt::Unchecked);
    const QString saida = c.Caminho(QStringLiteral("saida.txt"));
    c.Escolhe("BitBtn1", saida);
    QCOMPARE(LeBytes(saida), SaidaDoComando({matriz}, c.Caminho(QStringLiteral("comando.txt"))));
    // No question is asked, because the list is not empty; having every entry unchecked does not
    // count as having no branches.
    CONFERE_CHAMADAS(c, Abrir(QString()), Abrir(matriz), Abrir(ruimA), Abrir(ruimB), Concluida(saida));
}

void TTestesJanela::typedHeadOfficeUsedAsItStands() {
    TCena c;
    // Two files whose names differ by a final blank: the typed path is not trimmed.
    c.GravaSped(QStringLiteral("matriz-são-paulo.txt"), "SEM ESPACO");
    // The same name with a trailing blank, written with another company name. Which company
    // appears in the output shows which file was read.
    const QString digitada = c.GravaSped(QStringLiteral("matriz-são-paulo.txt "), "COM ESPACO");
    c.EdtMatriz()->setText(digitada);
    const QString saida = c.Caminho(QStringLiteral("saida.txt"));
    c.Dialogos.Respostas.push_back(true);
    c.Escolhe("BitBtn1", saida);
    QCOMPARE(c.EdtEmpresa()->text(), QString());  // not read for a typed path
    const QByteArray gerado = LeBytes(saida);
    // The first record names the company of the file with the trailing blank, proving the typed
    // path was not trimmed.
    QVERIFY2(gerado.startsWith("|0000|006|0|||01012024|31012024|COM ESPACO|"), gerado.left(80).constData());
    QCOMPARE(gerado, SaidaDoComando({digitada}, c.Caminho(QStringLiteral("comando.txt"))));
    // The first dialog is the output one, since nothing was chosen by dialog; the question comes
    // because the list is empty.
    CONFERE_CHAMADAS(c, Abrir(QString()), Pergunta(), Concluida(saida));
}

void TTestesJanela::fullConsolidationEqualsTheCommands() {
    TCena c;
    // The example files when present; otherwise files of the same names made here.
    const QDir exemplos(QStringLiteral(VARANEX_DIR_EXEMPLOS));
    // VARANEX_DIR_EXEMPLOS is a build-defined folder. All three names must exist there for the
    // example files to be used.
    const QStringList nomes{QStringLiteral("matriz.txt"), QStringLiteral("filial-campinas.txt"),
                            QStringLiteral("filial-recife.txt")};
    QStringList arquivos;
    bool temExemplos = true;
    // One missing file is enough to switch to the files made here.
    for (const QString& n : nomes) temExemplos = temExemplos && exemplos.exists(n);
    if (temExemplos) {
        for (const QString& n : nomes) arquivos << exemplos.filePath(n);
    } else {
        qInfo("examples/ sem os arquivos de exemplo: usando arquivos feitos pelo teste");
        // Each made file has its own number and establishment code, so their 0140 records can be
        // told apart in the output.
        arquivos << c.Grava(nomes[0], ArquivoSped("EMPRESA MODELO LTDA", "11222333000181", ""))
                 << c.Grava(nomes[1], ArquivoSped("EMPRESA MODELO LTDA - CAMPINAS", "11222333000262", "CAMPINAS"))
                 << c.Grava(nomes[2], ArquivoSped("EMPRESA MODELO LTDA - RECIFE", "11222333000343", "RECIFE"));
    }
    // A branch left unchecked: it would stop the run if it were read.
    const QString desmarcada = c.Grava(QStringLiteral("filial-desmarcada.txt"), {"LINHA SEM BARRAS"});

    // The company field must be filled, which shows the head office file was read on choice.
    c.Escolhe("BtnMatriz", arquivos[0]);
    QVERIFY(!c.EdtEmpresa()->text().isEmpty());
    // Added in the order Recife, the unchecked file, Campinas; the unchecked file ends at index 1.
    c.Escolhe("BtnFilial", arquivos[2]);
    c.Escolhe("BtnFilial", desmarcada);
    c.Escolhe("BtnFilial", arquivos[1]);
    // Unchecks the file with no bars, the entry at index 1.
    c.CheckFiliais()->item(1)->setCheckState(Qt::Unchecked);
    const QString saida = c.Caminho(QStringLiteral("consolidado.txt"));
    c.Escolhe("BitBtn1", saida);
    CONFERE_CHAMADAS(c, Abrir(QString()), Abrir(arquivos[0]), Abrir(arquivos[2]), Abrir(desmarcada), Abrir(arquivos[1]),
                     Concluida(saida));

    // The branches in list order, as the command gets them.
    const QByteArray gerado = LeBytes(saida);
    // The output ends in CR LF and starts with no UTF-8 byte order mark.
    QVERIFY(gerado.endsWith("\r\n"));
    QVERIFY(!gerado.startsWith("\xEF\xBB\xBF"));
    // The command gets the head office, Recife, then Campinas: the checked entries in list order,
    // with the unchecked one left out.
    QCOMPARE(gerado, SaidaDoComando({arquivos[0], arquivos[2], arquivos[1]}, c.Caminho(QStringLiteral("comando.txt"))));
    if (!temExemplos) {
        // Checked only on made files, whose codes are known: Recife's 0140 record comes before
        // Campinas's.
        QVERIFY(gerado.contains("|0140|CAMPINAS|"));
        QVERIFY(gerado.indexOf("|0140|RECIFE|") < gerado.indexOf("|0140|CAMPINAS|"));
    }
}

void TTestesJanela::readingFailureShowsFileAndLineAndWritesNothing() {
    TCena c;
    const QString matriz = c.GravaSped(QStringLiteral("matriz.txt"), "MATRIZ");
    const QString filial = c.Grava(QStringLiteral("filial.txt"), {"|0000|006|0|||01012024|31012024|FILIAL|", "|0001|0|",
                                                                   "LINHA SEM BARRAS", "|9999|4|"});
    // An existing output with known contents; a failed run must leave it exactly as it was.
    const QString saida = c.Grava(QStringLiteral("saida.txt"), {"CONTEUDO ANTERIOR"});
    const QByteArray anterior = LeBytes(saida);
    c.Escolhe("BtnMatriz", matriz);
    c.Escolhe("BtnFilial", filial);
    const QStringList antes = c.ArquivosDaPasta();
    c.Escolhe("BitBtn1", saida);
    QCOMPARE(LeBytes(saida), anterior);
    // The listing is taken after the inputs were chosen, so a temporary file left by the failed
    // run would show.
    QCOMPARE(c.ArquivosDaPasta(), antes);  // no temporary file left behind
    QVERIFY(!AmpulhetaLigada());
    // The two open dialogs, the output dialog and the error box.
    QCOMPARE(c.Dialogos.Chamadas.size(), std::size_t{4});
    const TChamada erro = c.Dialogos.Chamadas.back();
    // The error box comes after the arrow is back, and names the file and the line.
    QCOMPARE(erro.Tipo, QStringLiteral("erro"));
    QVERIFY(!erro.Ampulheta);
    QVERIFY2(erro.Texto.startsWith(filial + QStringLiteral(", linha 3: ")), qPrintable(erro.Texto));
    c.Dialogos.Chamadas.pop_back();
    CONFERE_CHAMADAS(c, Abrir(QString()), Abrir(matriz), Abrir(filial));
    // The inputs stay for another run.
    QCOMPARE(c.EdtMatriz()->text(), matriz);
    // A failed run leaves the head office and the checked branch in place for another try.
    QCOMPARE(c.Filiais(), QStringList{filial + QStringLiteral("[x]")});
}

void TTestesJanela::outputEqualToAnInputIsRefused() {
    TCena c;
    const QString matriz = c.GravaSped(QStringLiteral("matriz.txt"), "MATRIZ");
    const QString filial = c.GravaSped(QStringLiteral("filial.txt"), "FILIAL", "F1");
    const QByteArray bytesMatriz = LeBytes(matriz);
    const QByteArray bytesFilial = LeBytes(filial);
    c.Escolhe("BtnMatriz", matriz);
    c.Escolhe("BtnFilial", filial);
    // The same files, one of them under another name.
    c.Escolhe("BitBtn1", filial);
    // "./matriz.txt" is the head office file under another spelling. It must be refused like the
    // plain path, so inputs are compared as files, not as text.
    c.Escolhe("BitBtn1", c.Caminho(QStringLiteral("./matriz.txt")));
    QCOMPARE(LeBytes(matriz), bytesMatriz);
    QCOMPARE(LeBytes(filial), bytesFilial);
    const auto& ch = c.Dialogos.Chamadas;
    // Six calls: three opens while setting up and the first output, then an error, then one more
    // open and one more error, at indices 3 and 5.
    QCOMPARE(ch.size(), std::size_t{6});
    for (std::size_t i : {std::size_t{3}, std::size_t{5}}) {
        QCOMPARE(ch[i].Tipo, QStringLiteral("erro"));
        QVERIFY2(ch[i].Texto.contains(QStringLiteral("é um dos arquivos de entrada")), qPrintable(ch[i].Texto));
    }
    // Both output dialogs open on the branch file: it was the last file chosen before the first
    // output, and the first refused answer was that same path.
    QCOMPARE(ch[2], Abrir(filial));
    QCOMPARE(ch[4], Abrir(filial));
}

namespace {
// Answers the next modal dialog from inside its own event loop; closes it in any case, so a wrong kind of
// dialog fails the test instead of waiting for a person.
template <class TDialogo, class F>
void AoAbrir(bool& VfVisto, F VfResponde) {
    // singleShot(0) runs the lambda on the next pass of the event loop. Because the dialog call
    // blocks in its own modal loop, that pass happens inside the dialog. VfVisto is captured by
    // reference and must outlive the dialog call, while VfResponde is copied.
    QTimer::singleShot(0, [&VfVisto, VfResponde] {
        // Whatever modal widget is active then is checked. If none is active, nothing happens.
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* d = qobject_cast<TDialogo*>(modal)) {
            VfVisto = true;
            VfResponde(d);
        } else if (auto* outro = qobject_cast<QDialog*>(modal)) {
            // A dialog of the wrong kind is rejected, so the test returns and fails on its checks
            // instead of hanging.
            outro->reject();
        }
    });
}
}  // namespace

void TTestesJanela::realDialogsOpenAtTheLastFileAndAnswer() {
    TDialogosQt dialogos;
    QWidget dono;
    dono.show();
    QTemporaryDir pasta;
    // This file is never created, so the dialog must open in its folder and still accept a file
    // that does not exist yet.
    const QString ultimo = pasta.filePath(QStringLiteral("ainda-nao-existe.txt"));

    // The open dialog starts on the last file, accepts a file that does not exist yet, and a cancel gives nothing.
    bool visto = false;
    // Captured inside the dialog's loop, then checked after the dialog call returns.
    QString pastaVista;
    QStringList filtros;
    AoAbrir<QFileDialog>(visto, [&](QFileDialog* d) {
        pastaVista = d->directory().absolutePath();
        filtros = d->nameFilters();
        static_cast<QDialog*>(d)->accept();
    });
    std::optional<QString> escolhido = dialogos.EscolheArquivo(&dono, ultimo);
    QVERIFY(visto);
    // The dialog opens in the folder of the last file.
    QCOMPARE(pastaVista, QDir(pasta.path()).absolutePath());
    QVERIFY(filtros.size() <= 1);  // no filter of ours beyond the toolkit's "all files"
    QVERIFY(escolhido.has_value());
    // Absolute paths are compared, since the dialog may give back a path in another form.
    QCOMPARE(QFileInfo(*escolhido).absoluteFilePath(), QFileInfo(ultimo).absoluteFilePath());

    visto = false;
    AoAbrir<QFileDialog>(visto, [](QFileDialog* d) { d->reject(); });
    // A reject gives no value.
    QVERIFY(!dialogos.EscolheArquivo(&dono, ultimo).has_value());
    QVERIFY(visto);

    // The message boxes show the message as given; the question answers Yes and No.
    for (bool sim : {true, false}) {
        // Reset before each dialog, so a box that never opened cannot pass on the previous round's
        // flag.
        visto = false;
        QString texto;
        AoAbrir<QMessageBox>(visto, [&texto, sim](QMessageBox* m) {
            texto = m->text();
            // The answer is given by clicking the real Yes or No button, so the mapping from
            // button to result is what is checked.
            m->button(sim ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        QCOMPARE(dialogos.PerguntaSimNao(&dono, MsgPergunta), sim);
        QVERIFY(visto);
        QCOMPARE(texto, MsgPergunta);
    }
    // The same check for the information box and the error box, each with its own icon.
    for (bool erro : {false, true}) {
        visto = false;
        QString texto;
        QMessageBox::Icon icone = QMessageBox::NoIcon;
        AoAbrir<QMessageBox>(visto, [&](QMessageBox* m) {
            texto = m->text();
            icone = m->icon();
            m->accept();
        });
        if (erro)
            dialogos.MostraErro(&dono, QStringLiteral("Arquivo Inválido."));
        else
            dialogos.Informa(&dono, MsgConcluida);
        QVERIFY(visto);
        QCOMPARE(texto, erro ? QStringLiteral("Arquivo Inválido.") : MsgConcluida);
        // An error shows the critical icon and a plain message the information icon.
        QCOMPARE(icone, erro ? QMessageBox::Critical : QMessageBox::Information);
    }
}

void TTestesJanela::progressBarAdvancesWhileConsolidating() {
    TCena c;
    QVERIFY(QTest::qWaitForWindowExposed(c.Janela.get()));
    const QString matriz = c.GravaSped(QStringLiteral("matriz.txt"), "MATRIZ");
    // A branch with its own number and code, so the run has two files to read and no warning to
    // ask about.
    const QString filial = c.Grava(QStringLiteral("filial.txt"), ArquivoSped("FILIAL", "11222333000262", "F1"));
    c.Escolhe("BtnMatriz", matriz);
    c.Escolhe("BtnFilial", filial);
    auto* barra = c.Controle<QProgressBar>("BarraProgresso");
    // The bar exists from the start but stays hidden until a run begins.
    QVERIFY(barra);
    QVERIFY(!barra->isVisible());
    // Even while hidden, its place must lie inside the fixed window.
    QVERIFY(QRect(0, 0, 788, 438).contains(barra->geometry()));
    std::vector<int> valores;
    QStringList formatos;
    int maximo = 0;
    bool visivel = true;
    // Records each value change with the format and maximum of that moment. The bar must be
    // visible at every change, not only at some.
    QObject::connect(barra, &QProgressBar::valueChanged, barra, [&](int v) {
        valores.push_back(v);
        formatos << barra->format();
        maximo = barra->maximum();
        visivel = visivel && barra->isVisible();
    });
    // An event posted before the click is handled while the run goes on, with the bar on the screen.
    bool tratadoDuranteAUnificacao = false;
    // Posted before the click, this runs only if the window processes events during the run. It
    // records whether the bar was on screen at that moment.
    QTimer::singleShot(0, barra, [&] { tratadoDuranteAUnificacao = barra->isVisible(); });
    const QString saida = c.Caminho(QStringLiteral("saida.txt"));
    c.Escolhe("BitBtn1", saida);
    CONFERE_CHAMADAS(c, Abrir(QString()), Abrir(matriz), Abrir(filial), Concluida(saida));
    QVERIFY(tratadoDuranteAUnificacao);
    QVERIFY(visivel);
    // Two files, the passes and the writing: each step moves the bar forward, up to its end.
    QVERIFY2(valores.size() >= 12, qPrintable(QString::number(valores.size())));
    QVERIFY(std::is_sorted(valores.begin(), valores.end()));
    QVERIFY(std::adjacent_find(valores.begin(), valores.end()) == valores.end());
    QCOMPARE(valores.back(), maximo);
    // The last value equals the maximum, 13 steps for these two files.
    QCOMPARE(maximo, 13);
    // Each step named: the files without their folder, then the passes and the writing.
    QCOMPARE(formatos.value(0), QStringLiteral("%p% - matriz.txt"));
    QCOMPARE(formatos.value(1), QStringLiteral("%p% - filial.txt"));
    QCOMPARE(formatos.value(formatos.size() - 1), QStringLiteral("%p% - Gravação"));
    QVERIFY(!barra->isVisible());
}

void TTestesJanela::reportInItsOwnWindowAfterTheConsolidation() {
    TCena c;
    // The report button starts disabled, because there is no report before a run.
    QVERIFY(!c.Botao("BtnRelatorio")->isEnabled());  // no report before a run
    const QString matriz = c.GravaSped(QStringLiteral("matriz.txt"), "MATRIZ");
    const QString filial = c.Grava(QStringLiteral("filial.txt"), ArquivoSped("FILIAL", "11222333000262", "F1"));
    c.Escolhe("BtnMatriz", matriz);
    c.Escolhe("BtnFilial", filial);
    const QString saida = c.Caminho(QStringLiteral("saida.txt"));
    c.Escolhe("BitBtn1", saida);
    CONFERE_CHAMADAS(c, Abrir(QString()), Abrir(matriz), Abrir(filial), Concluida(saida));
    // The report window is found as a child of the main window, yet it is a separate top-level
    // window.
    TJanelaRelatorio* janela = c.JanelaRelatorio();
    QVERIFY(janela && janela->isVisible());
    QVERIFY(janela->isWindow());
    // Not modal, so the main window stays usable while the report is open.
    QVERIFY(!janela->isModal());
    const QString relatorio = janela->Texto();
    for (const QString& trecho :
         {QStringLiteral("Relatório da unificação"), QStringLiteral("Avisos\n  Nenhum aviso."),
          QStringLiteral("Arquivo 1 (matriz): ") + matriz, QStringLiteral("Arquivo 2 (filial): ") + filial,
          QStringLiteral("Empresa: FILIAL"), QStringLiteral("Estabelecimentos: 11222333000262"),
          QStringLiteral("Linhas: 19"), QStringLiteral("Arquivo gerado: ")})
        QVERIFY2(relatorio.contains(trecho), qPrintable(trecho + QStringLiteral("\n") + relatorio));
    // What is shown is what is copied and saved.
    QVERIFY(c.Controle<QTextBrowser>("ConteudoRelatorio")
                ->toPlainText()
                .contains(QStringLiteral("Arquivo 1 (matriz): ") + matriz));
    // Resizable.
    QVERIFY(janela->minimumSize() != janela->maximumSize());
    // Resizable: a size away from its minimum is taken as requested.
    janela->resize(900, 700);
    QCOMPARE(janela->size(), QSize(900, 700));
    // Closed, and shown again on request.
    janela->close();
    // Closing only hides the window. The report button stays enabled and shows the same report
    // again on click.
    QVERIFY(!janela->isVisible());
    QVERIFY(c.Botao("BtnRelatorio")->isEnabled());
    c.Clica("BtnRelatorio");
    QVERIFY(janela->isVisible());
    QCOMPARE(janela->Texto(), relatorio);
}

void TTestesJanela::inputWarningsAskedBeforeWriting() {
    TCena c;
    const QString matriz = c.GravaSped(QStringLiteral("matriz.txt"), "MATRIZ");
    // Another company's file among the branches.
    const QString outra = c.Grava(QStringLiteral("outra.txt"), ArquivoSped("OUTRA EMPRESA", "99888777000162", "X"));
    c.Escolhe("BtnMatriz", matriz);
    c.Escolhe("BtnFilial", outra);
    const QString saida = c.Caminho(QStringLiteral("saida.txt"));
    const QString aviso = QStringLiteral("A filial \"%1\" tem o CNPJ 99888777000162, de raiz diferente da matriz "
                                         "(11222333000181).").arg(outra);
    // The question is built from a heading, one "- " line per warning and a closing question, all
    // in one box.
    const TChamada pergunta{
        QStringLiteral("pergunta"),
        QStringLiteral("Atenção:\n\n- ") + aviso + QStringLiteral("\n\nDeseja continuar a unificação?"), false};
    // No: nothing is written, nothing else is said.
    const QStringList antes = c.ArquivosDaPasta();
    // No: no file, the cursor back to normal and the progress bar never shown. The warnings are
    // asked before any writing starts.
    c.Dialogos.Respostas.push_back(false);
    c.Escolhe("BitBtn1", saida);
    QCOMPARE(c.ArquivosDaPasta(), antes);
    QVERIFY(!AmpulhetaLigada());
    QVERIFY(!c.Controle<QProgressBar>("BarraProgresso")->isVisible());
    // Yes: the file is written and the report lists the warning.
    c.Dialogos.Respostas.push_back(true);
    // Yes: the same question again, then the output is written.
    c.Escolhe("BitBtn1", saida);
    QVERIFY(LeBytes(saida).startsWith("|0000|006|"));
    // The warning is asked on each run, and the success message gives the warning count "1"
    // instead of "nenhum".
    CONFERE_CHAMADAS(c, Abrir(QString()), Abrir(matriz), Abrir(outra), pergunta, Abrir(saida), pergunta,
                     Concluida(saida, QStringLiteral("1")));
    QVERIFY(c.JanelaRelatorio()->isVisible());
    QVERIFY(c.JanelaRelatorio()->Texto().contains(QStringLiteral("\nAvisos\n  ") + aviso + QStringLiteral("\n")));
}

void TTestesJanela::utf8TextConvertedByTheCheckBox() {
    TCena c;
    const QString matriz = c.GravaSped(QStringLiteral("matriz.txt"), "MATRIZ");
    // A branch whose text is UTF-8: "SÃO PAULO" with the two bytes of UTF-8's "Ã".
    const QString filial = c.Grava(QStringLiteral("filial.txt"),
                                   ArquivoSped("FILIAL S\xC3\x83O PAULO", "11222333000262", "F1"));
    c.Escolhe("BtnMatriz", matriz);
    c.Escolhe("BtnFilial", filial);
    auto* caixa = c.Controle<QCheckBox>("ChkConverterUtf8");
    QVERIFY(caixa);
    // Unchecked by default, so conversion happens only on request.
    QVERIFY(!caixa->isChecked());
    QVERIFY(QRect(0, 0, 788, 438).contains(caixa->geometry()));
    const QString saida = c.Caminho(QStringLiteral("saida.txt"));
    // Unchecked: the warning is asked about, and a No writes nothing.
    const QString aviso = QStringLiteral(
                              "%1: o texto está em UTF-8, não em ISO-8859-1 (2 linhas com caracteres UTF-8, "
                              "a primeira a linha 1): o validador da Receita mostrará esses caracteres "
                              "trocados, a menos que sejam convertidos para ISO-8859-1.")
                              .arg(filial);
    // No: the warning stops the run, and no output is written.
    c.Dialogos.Respostas.push_back(false);
    c.Escolhe("BitBtn1", saida);
    QVERIFY(!QFile::exists(saida));
    // Checked: nothing to ask, and the file is the one the command writes with --converter-utf8.
    QTest::mouseClick(caixa, Qt::LeftButton);
    // The click toggles the box; the next run converts instead of asking.
    QVERIFY(caixa->isChecked());
    c.Escolhe("BitBtn1", saida);
    // The second run asks nothing and reports no warnings, so its success message uses the default
    // "nenhum".
    CONFERE_CHAMADAS(
        c, Abrir(QString()), Abrir(matriz), Abrir(filial),
        TChamada{QStringLiteral("pergunta"),
                 QStringLiteral("Atenção:\n\n- ") + aviso + QStringLiteral("\n\nDeseja continuar a unificação?"),
                 false},
        Abrir(saida), Concluida(saida));
    const QByteArray gravado = LeBytes(saida);
    // The two UTF-8 bytes of the letter become a single ISO-8859-1 byte in the output.
    QVERIFY(gravado.contains("|FILIAL S\xC3O PAULO|"));
    // The conversion flag is passed after the files, and the window's output must equal the
    // command's byte for byte.
    QCOMPARE(gravado, SaidaDoComando({matriz, filial, QStringLiteral("--converter-utf8")},
                                     c.Caminho(QStringLiteral("comando.txt"))));
    // The report says which file was converted.
    QVERIFY(c.JanelaRelatorio()->Texto().contains(QStringLiteral("Codificação: UTF-8, gravado em ISO-8859-1\n")));
}

void TTestesJanela::reportHighlightsWarningsAndWhatIsNotCarried() {
    TCena c;
    // A branch of another company (a warning) with a line of a code no pass takes.
    // That code is no record of the layout either: a warning of its own, before the other.
    std::vector<std::string> registrosFilial = RegistrosSped("OUTRA EMPRESA", "99888777000162", "X");
    registrosFilial.insert(registrosFilial.begin() + 5, "|X999|NAO LEVADO|");
    const QString matriz = c.GravaSped(QStringLiteral("matriz.txt"), "MATRIZ");
    const QString filial = c.Grava(QStringLiteral("filial.txt"), apoio::ComBloco9(registrosFilial));
    // The layout warning names the file, the line number and the line's full text.
    const QString avisoLeiaute = QStringLiteral("%1: 1 linha que não é um registro do leiaute e não vai para o "
                                                "arquivo gerado: linha 6, \"|X999|NAO LEVADO|\".").arg(filial);
    // The warning about the number with another root, as in the warning test.
    const QString aviso = QStringLiteral("A filial \"%1\" tem o CNPJ 99888777000162, de raiz diferente da matriz "
                                         "(11222333000181).").arg(filial);
    c.Escolhe("BtnMatriz", matriz);
    c.Escolhe("BtnFilial", filial);
    const QString saida = c.Caminho(QStringLiteral("saida.txt"));
    c.Dialogos.Respostas.push_back(true);
    c.Escolhe("BitBtn1", saida);
    QVERIFY(QFile::exists(saida));
    TJanelaRelatorio* janela = c.JanelaRelatorio();
    QVERIFY(janela->isVisible());
    const QString texto = janela->Texto();
    // The count of lines not carried, with each file's share; this code appears once, in file 2.
    const QString naoLevada = QStringLiteral("X999: 1 (arquivo 2: 1)");
    // Warnings first, then what was not carried, then the files.
    const qsizetype posAvisoLeiaute = texto.indexOf(avisoLeiaute);
    // The report's order: the layout warning first, then the root warning, the list of lines not
    // carried, and last the files.
    const qsizetype posAviso = texto.indexOf(aviso);
    const qsizetype posNaoLevada = texto.indexOf(naoLevada);
    const qsizetype posArquivos = texto.indexOf(QStringLiteral("Arquivo 1 (matriz): "));
    QVERIFY2(posAvisoLeiaute > 0 && posAviso > posAvisoLeiaute && posNaoLevada > posAviso && posArquivos > posNaoLevada,
             qPrintable(texto));
    // The heading of the not-carried list lies between the warnings and the list, and each entry
    // sits on its own indented line.
    const qsizetype posSecao = texto.indexOf(QStringLiteral("\nLinhas não levadas ao arquivo gerado, por registro\n"));
    QVERIFY2(
        posSecao > posAviso && posSecao < posNaoLevada && texto.contains(QStringLiteral("\n  ") + naoLevada + '\n'),
        qPrintable(texto));
    // Each highlighted, in colours of their own.
    QTextDocument* documento = c.Controle<QTextBrowser>("ConteudoRelatorio")->document();
    // Finds the text in the document and returns the background of the table that holds it. The
    // result is an invalid colour when the text is missing or not in a table.
    auto fundo = [&](const QString& trecho) {
        const QTextCursor achado = documento->find(trecho);
        const QTextTable* tabela = achado.isNull() ? nullptr : achado.currentTable();
        return tabela ? tabela->format().background().color() : QColor();
    };
    const QColor corAviso = fundo(aviso);
    const QColor corNaoLevada = fundo(naoLevada);
    // Both colours are valid, which shows each section sits in a table of its own.
    QVERIFY(corAviso.isValid() && corNaoLevada.isValid());
    QVERIFY(corAviso != corNaoLevada);
    // The file section uses a third colour, apart from both highlighted sections.
    const QColor corArquivo = fundo(QStringLiteral("Empresa: OUTRA EMPRESA"));
    QVERIFY(corArquivo != corAviso && corArquivo != corNaoLevada);

    // Searching: the next occurrence selected, from the top again; a text the report lacks is said so.
    auto* busca = c.Controle<QLineEdit>("EdtLocalizar");
    // The selection is read from the browser's own cursor.
    auto* conteudo = c.Controle<QTextBrowser>("ConteudoRelatorio");
    // Lowercase text finds "X999", so the search ignores case; the Return key in the field starts
    // it.
    busca->setText(QStringLiteral("x999"));
    QTest::keyClick(busca, Qt::Key_Return);
    QCOMPARE(conteudo->textCursor().selectedText(), QStringLiteral("X999"));
    const int primeira = conteudo->textCursor().selectionStart();
    // Two of them, the warning's and the line not carried: the next is the other one, then the first again.
    QVERIFY(janela->LocalizaProximo());
    // LocalizaProximo returns whether a match was found and moves to the next one. After the last
    // match it starts from the top again.
    QCOMPARE(conteudo->textCursor().selectedText(), QStringLiteral("X999"));
    QVERIFY(conteudo->textCursor().selectionStart() != primeira);
    QVERIFY(janela->LocalizaProximo());
    QCOMPARE(conteudo->textCursor().selectionStart(), primeira);
    busca->setText(QStringLiteral("texto que o relatório não tem"));
    // A missing text gives false and sets the label.
    QVERIFY(!janela->LocalizaProximo());
    QCOMPARE(c.Controle<QLabel>("LblLocalizar")->text(), QStringLiteral("Não encontrado."));

    // Copy: the whole report.
    QApplication::clipboard()->clear();
    // The clipboard is cleared first, so leftover contents cannot pass the check.
    QTest::mouseClick(c.Controle<QPushButton>("BtnCopiarRelatorio"), Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), texto);

    // Save: as UTF-8 text, offered beside the output; a folder that does not exist gives an error box.
    const QString destino = c.Caminho(QStringLiteral("relatório.txt"));
    // The saved bytes are the report text encoded as UTF-8, accented file name included.
    c.Dialogos.ArquivosRelatorio.push_back(destino);
    QTest::mouseClick(c.Controle<QPushButton>("BtnSalvarRelatorio"), Qt::LeftButton);
    QCOMPARE(LeBytes(destino), texto.toUtf8());
    // A file in a folder that does not exist cannot be written and gives the error box.
    const QString semPasta = c.Caminho(QStringLiteral("nao-existe/r.txt"));
    c.Dialogos.ArquivosRelatorio.push_back(semPasta);
    QTest::mouseClick(c.Controle<QPushButton>("BtnSalvarRelatorio"), Qt::LeftButton);
    // A cancel in the save dialog writes nothing and says nothing.
    c.Dialogos.ArquivosRelatorio.push_back(std::nullopt);
    QTest::mouseClick(c.Controle<QPushButton>("BtnSalvarRelatorio"), Qt::LeftButton);
    const auto& ch = c.Dialogos.Chamadas;
    QVERIFY(ch.size() >= 3);
    // The suggestion is built from the output name: "saida.txt" in the same folder gives
    // "saida-relatorio.txt".
    const TChamada sugestao{QStringLiteral("salvar"), c.Caminho(QStringLiteral("saida-relatorio.txt")), false};
    // The last four calls: the suggestion, the suggestion again, the error about the missing
    // folder, and the suggestion for the cancelled save.
    QCOMPARE(ch[ch.size() - 4], sugestao);
    QCOMPARE(ch[ch.size() - 3], sugestao);
    QCOMPARE(ch[ch.size() - 2],
             (TChamada{QStringLiteral("erro"),
                       QStringLiteral("Não foi possível gravar o relatório em \"%1\".").arg(semPasta), false}));
    QCOMPARE(ch.back(), sugestao);

    // A picture of the report window, beside the window's own.
    janela->resize(820, 560);
    // Waits for the report window to show at its new size before grabbing it.
    QVERIFY(QTest::qWaitForWindowExposed(janela));
    const QString arquivo = QStringLiteral(VARANEX_DIR_BUILD "/relatorio-varanex.png");
    QFile::remove(arquivo);
    QVERIFY(janela->grab().save(arquivo, "PNG"));
}

void TTestesJanela::severalBranchesAtOnceInTheChosenOrder() {
    TCena c;
    const QString matriz = c.GravaSped(QStringLiteral("matriz.txt"), "MATRIZ");
    const QString a = c.GravaSped(QStringLiteral("a.txt"), "A", "A");
    const QString b = c.GravaSped(QStringLiteral("b.txt"), "B", "B");
    const QString d = c.GravaSped(QStringLiteral("d.txt"), "D", "D");
    c.Escolhe("BtnMatriz", matriz);
    // Three files in one answer, added in the order chosen, not sorted by name.
    c.Escolhe("BtnFilial", QStringList{d, a, b}.join(QLatin1Char('\n')));
    QCOMPARE(c.Filiais(), (QStringList{d + "[x]", a + "[x]", b + "[x]"}));
    // Again with the head office's file and one already listed among them: the others go in, each
    // message once.
    const QString e = c.GravaSped(QStringLiteral("e.txt"), "E", "E");
    // The head office and an entry already listed are refused; the new file is still added at the
    // end.
    c.Escolhe("BtnFilial", QStringList{a, matriz, e, b}.join(QLatin1Char('\n')));
    QCOMPARE(c.Filiais(), (QStringList{d + "[x]", a + "[x]", b + "[x]", e + "[x]"}));
    // The dialog opens on the last file chosen in it.
    CONFERE_CHAMADAS(c, Abrir(QString()), Abrir(matriz), Abrir(b), Info(MsgNaMatriz), Info(MsgNasFiliais));
}

namespace {
// The caller owns the object, which has no parent; the tests wrap it in unique_ptr or keep it on
// the stack.
QMimeData* DadosDeArquivos(const QStringList& VfArquivos) {
    auto* dados = new QMimeData;
    QList<QUrl> urls;
    for (const QString& a : VfArquivos) urls << QUrl::fromLocalFile(a);
    dados->setUrls(urls);
    return dados;
}

// Drags what is given onto the widget and drops it there, as the desktop does; whether it was taken.
bool Arrasta(QWidget* VfAlvo, const QMimeData* VfDados) {
    // The drop point is the target's centre. Both events use the same data, which must live until
    // the drop returns.
    const QPoint ponto = VfAlvo->rect().center();
    QDragEnterEvent entra(ponto, Qt::CopyAction | Qt::MoveAction, VfDados, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(VfAlvo, &entra);
    // The drop is sent only when the enter was accepted, as the desktop does.
    if (!entra.isAccepted()) return false;
    QDropEvent solta(QPointF(ponto), Qt::CopyAction | Qt::MoveAction, VfDados, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(VfAlvo, &solta);
    return solta.isAccepted();
}
}  // namespace

void TTestesJanela::filesDroppedOnTheListAndOnTheHeadOffice() {
    TCena c;
    const QString matriz = c.GravaSped(QStringLiteral("matriz.txt"), "EMPRESA ARRASTADA");
    const QString a = c.GravaSped(QStringLiteral("a.txt"), "A", "A");
    const QString b = c.GravaSped(QStringLiteral("b.txt"), "B", "B");
    // Drag events for a list go to its viewport, not to the list widget itself.
    QWidget* lista = c.CheckFiliais()->viewport();
    // One file onto the head office's field: its path and company; two files are not taken there.
    std::unique_ptr<QMimeData> dois(DadosDeArquivos({a, b}));
    // Two files are refused on the single-path field, and the field stays empty.
    QVERIFY(!Arrasta(c.EdtMatriz(), dois.get()));
    QCOMPARE(c.EdtMatriz()->text(), QString());
    std::unique_ptr<QMimeData> um(DadosDeArquivos({matriz}));
    QVERIFY(Arrasta(c.EdtMatriz(), um.get()));
    QCOMPARE(c.EdtMatriz()->text(), matriz);
    QCOMPARE(c.EdtEmpresa()->text(), QStringLiteral("EMPRESA ARRASTADA"));
    // Several onto the list, in the order dragged; the head office's file among them is left out.
    std::unique_ptr<QMimeData> varios(DadosDeArquivos({b, matriz, a}));
    // The head office file in the middle is left out with one message; the others keep their
    // dragged order.
    QVERIFY(Arrasta(lista, varios.get()));
    QCOMPARE(c.Filiais(), (QStringList{b + "[x]", a + "[x]"}));
    // Text, or a folder, is not taken.
    QMimeData texto;
    // Plain text, even a path, is not a file drop.
    texto.setText(QStringLiteral("/um/caminho.txt"));
    QVERIFY(!Arrasta(lista, &texto));
    std::unique_ptr<QMimeData> pasta(DadosDeArquivos({c.Pasta.path()}));
    // A folder is refused, and the list keeps its two entries.
    QVERIFY(!Arrasta(lista, pasta.get()));
    QCOMPARE(c.CheckFiliais()->count(), 2);
    // Drops open no dialog, so the only call is the head office message.
    CONFERE_CHAMADAS(c, Info(MsgNaMatriz));
}

void TTestesJanela::branchesRemovedAndReordered() {
    TCena c;
    const QString a = c.Caminho(QStringLiteral("a.txt"));
    const QString b = c.Caminho(QStringLiteral("b.txt"));
    const QString d = c.Caminho(QStringLiteral("d.txt"));
    const QString e = c.Caminho(QStringLiteral("e.txt"));
    // The four files are never created; adding them reads nothing.
    c.Escolhe("BtnFilial", QStringList{a, b, d, e}.join(QLatin1Char('\n')));
    c.CheckFiliais()->item(1)->setCheckState(Qt::Unchecked);
    // Up and down move the current entry with its check mark; nothing moves past the ends.
    c.CheckFiliais()->setCurrentRow(1);
    // Trace: [a, b unchecked, d, e] with b current. Up gives [b, a, d, e] with the current row 0;
    // up again does nothing; down twice moves b to index 2, giving [a, d, b, e].
    c.Clica("BtnSubir");
    QCOMPARE(c.Filiais(), (QStringList{b + "[ ]", a + "[x]", d + "[x]", e + "[x]"}));
    c.Clica("BtnSubir");
    QCOMPARE(c.CheckFiliais()->currentRow(), 0);
    c.Clica("BtnDescer");
    c.Clica("BtnDescer");
    QCOMPARE(c.Filiais(), (QStringList{a + "[x]", d + "[x]", b + "[ ]", e + "[x]"}));
    QCOMPARE(c.CheckFiliais()->currentRow(), 2);
    // Remove takes the selected entries; the Delete key on the list does the same.
    c.CheckFiliais()->clearSelection();
    // Entries 0 and 3, a and e, are selected and removed together, leaving [d, b].
    c.CheckFiliais()->item(0)->setSelected(true);
    c.CheckFiliais()->item(3)->setSelected(true);
    c.Clica("BtnRemover");
    QCOMPARE(c.Filiais(), (QStringList{d + "[x]", b + "[ ]"}));
    c.CheckFiliais()->clearSelection();
    c.CheckFiliais()->item(1)->setSelected(true);
    QTest::keyClick(c.CheckFiliais(), Qt::Key_Delete);
    QCOMPARE(c.Filiais(), QStringList{d + "[x]"});
    // A removed file may be added again.
    c.Escolhe("BtnFilial", b);
    // The file removed earlier comes back at the end and checked, though it was unchecked before
    // its removal.
    QCOMPARE(c.Filiais(), (QStringList{d + "[x]", b + "[x]"}));
    // The second dialog opens on e, the last file of the multi-file answer.
    CONFERE_CHAMADAS(c, Abrir(QString()), Abrir(e));
}

namespace {
// A large input made by the generator, so that the run has many lines to go through.
QStringList EntradaGrande(const QString& VfPasta) {
    // The generator's arguments are passed as they stand, with the folder in the local file-system
    // encoding. Its paths are decoded back to QString in the order given; the tests take the first
    // as head office and the rest as branches.
    QStringList r;
    for (const std::string& a : bench::GeraConjunto(20261213, 3, 3000000, QFile::encodeName(VfPasta).toStdString()))
        r << QFile::decodeName(a.c_str());
    return r;
}
}  // namespace

void TTestesJanela::cancelInTheMiddleOfTheConsolidation() {
    TCena c;
    QVERIFY(QTest::qWaitForWindowExposed(c.Janela.get()));
    const QStringList entradas = EntradaGrande(c.Caminho(QStringLiteral("entrada")));
    // An existing output whose bytes must survive the cancel.
    const QString saida = c.Grava(QStringLiteral("consolidado.txt"), {"CONTEUDO ANTERIOR"});
    const QByteArray anterior = LeBytes(saida);
    c.Escolhe("BtnMatriz", entradas[0]);
    c.Escolhe("BtnFilial", entradas.mid(1).join(QLatin1Char('\n')));
    const QStringList antes = c.ArquivosDaPasta();
    auto* barra = c.Controle<QProgressBar>("BarraProgresso");
    QPushButton* cancelar = c.Botao("BtnCancelar");
    QVERIFY(!cancelar->isVisible());
    QStringList etapas;
    bool estadoDeExecucao = true;
    // Runs on each progress change inside the run. It checks the running state and, at the "Bloco
    // C" step, takes a picture and queues a click on Cancel.
    QObject::connect(barra, &QProgressBar::valueChanged, barra, [&](int) {
        etapas << barra->format();
        // While it runs: progress and Cancel shown, the inputs and the buttons that start things disabled.
        estadoDeExecucao = estadoDeExecucao && barra->isVisible() && cancelar->isVisible() && cancelar->isEnabled() &&
                           !c.Botao("BitBtn1")->isEnabled() && !c.Botao("BtnLimpar")->isEnabled() &&
                           !c.Controle<QGroupBox>("GroupBox2")->isEnabled() && AmpulhetaLigada();
        // Acts only when the current step is "Bloco C"; earlier steps only add to the state check.
        if (!barra->format().endsWith(QStringLiteral("Bloco C"))) return;
        const QString arquivo = QStringLiteral(VARANEX_DIR_BUILD "/janela-varanex-unificando.png");
        QFile::remove(arquivo);
        QVERIFY(c.Janela->grab().save(arquivo, "PNG"));
        // The click goes through the window's event queue, as a person's does, while the run goes on.
        const QPointF centro = QPointF(cancelar->rect().center());
        // The events are posted, not sent, so they wait in the queue and are handled only when the
        // run processes events, as a person's click would be. The release carries no button held.
        const QPointF global = QPointF(cancelar->mapToGlobal(cancelar->rect().center()));
        QCoreApplication::postEvent(cancelar, new QMouseEvent(QEvent::MouseButtonPress, centro, global, Qt::LeftButton,
                                                              Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(cancelar, new QMouseEvent(QEvent::MouseButtonRelease, centro, global,
                                                              Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    });
    c.Escolhe("BitBtn1", saida);
    // Stopped before its end: nothing written, the target as it was, no temporary file left.
    CONFERE_CHAMADAS(c, Abrir(QString()), Abrir(entradas[0]), Abrir(entradas.last()), Info(MsgCancelada));
    // At every progress step the bar and Cancel were shown, the start, clear and branch controls
    // were disabled, and the busy cursor was on.
    QVERIFY(estadoDeExecucao);
    // The run reached "Bloco C" and never reached the writing step.
    QVERIFY2(etapas.contains(QStringLiteral("%p% - Bloco C")), qPrintable(etapas.join(QLatin1Char('|'))));
    QVERIFY2(!etapas.contains(QStringLiteral("%p% - Gravação")), qPrintable(etapas.join(QLatin1Char('|'))));
    QCOMPARE(LeBytes(saida), anterior);
    QCOMPARE(c.ArquivosDaPasta(), antes);
    QVERIFY(!AmpulhetaLigada());
    QVERIFY(!barra->isVisible());
    QVERIFY(!cancelar->isVisible());
    QVERIFY(c.Botao("BitBtn1")->isEnabled());
    // A cancelled run shows no report and leaves the report button disabled.
    QVERIFY(!c.JanelaRelatorio()->isVisible());
    QVERIFY(!c.Botao("BtnRelatorio")->isEnabled());
}

void TTestesJanela::closingDuringTheConsolidationCancelsAndCloses() {
    TCena c;
    QVERIFY(QTest::qWaitForWindowExposed(c.Janela.get()));
    const QStringList entradas = EntradaGrande(c.Caminho(QStringLiteral("entrada")));
    c.Escolhe("BtnMatriz", entradas[0]);
    c.Escolhe("BtnFilial", entradas.mid(1).join(QLatin1Char('\n')));
    const QString saida = c.Caminho(QStringLiteral("consolidado.txt"));
    auto* barra = c.Controle<QProgressBar>("BarraProgresso");
    bool fechadaDuranteAUnificacao = true;
    QObject::connect(barra, &QProgressBar::valueChanged, barra, [&](int) {
        // Acts at the "Bloco A" step, before any writing.
        if (!barra->format().endsWith(QStringLiteral("Bloco A"))) return;
        c.Janela->close();
        fechadaDuranteAUnificacao = c.Janela->isVisible();  // still there until the run has stopped
    });
    c.Escolhe("BitBtn1", saida);
    // The window was still visible right after close() was called during the run.
    QVERIFY(fechadaDuranteAUnificacao);
    QVERIFY(!c.Janela->isVisible());
    // No output is written, and no message follows the close, not even the cancel message.
    QVERIFY(!QFile::exists(saida));
    CONFERE_CHAMADAS(c, Abrir(QString()), Abrir(entradas[0]), Abrir(entradas.last()));
}

void TTestesJanela::qtStandardDialogsInPortuguese() {
    // The toolkit's own texts, as its boxes and dialogs show them.
    QMessageBox caixa(QMessageBox::Question, QStringLiteral("Varanex SPED"), MsgPergunta,
                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // The '&' of mnemonics is removed, so only the translated words are compared.
    QCOMPARE(caixa.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Sim"));
    QCOMPARE(caixa.button(QMessageBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("Não"));
    QCOMPARE(caixa.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Cancelar"));
    caixa.setDetailedText(QStringLiteral("detalhes"));
    QStringList textos;
    for (QAbstractButton* b : caixa.findChildren<QAbstractButton*>()) textos << b->text();
    // Adding a detailed text makes the box add its show-details button, whose text must be
    // translated as well.
    QVERIFY2(textos.contains(QStringLiteral("Mostrar detalhes...")), qPrintable(textos.join(QLatin1Char('|'))));
    // translate returns the source text when no translation is installed, so an unequal result
    // shows that the file dialog's texts are translated.
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:") == QStringLiteral("Look in:"), false);
    QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:") == QStringLiteral("File &name:"), false);
}

void TTestesJanela::branchDialogTakesSeveralFilesWithAFilter() {
    TDialogosQt dialogos;
    QWidget dono;
    dono.show();
    QTemporaryDir pasta;
    for (const char* nome : {"a.txt", "b.TXT", "c.dat"})
        GravaLinhas(pasta.filePath(QString::fromLatin1(nome)), {"|0000|"});
    // Names in three cases and extensions; only the two SPED names are selected.
    bool visto = false;
    QStringList filtros;
    QString filtroInicial;
    QFileDialog::FileMode modo = QFileDialog::AnyFile;
    QString pastaVista;
    AoAbrir<QFileDialog>(visto, [&](QFileDialog* d) {
        filtros = d->nameFilters();
        filtroInicial = d->selectedNameFilter();
        modo = d->fileMode();
        pastaVista = d->directory().absolutePath();
        // Quoted names select both files in this order, upper-case extension first.
        d->selectFile(QStringLiteral("\"b.TXT\" \"a.txt\""));
        static_cast<QDialog*>(d)->accept();
    });
    const QStringList escolhidos = dialogos.EscolheArquivos(&dono, pasta.filePath(QStringLiteral("a.txt")));
    QVERIFY(visto);
    // The SPED filter matches both cases of the extension and comes first. The initial filter is
    // that first one.
    QCOMPARE(filtros,
             (QStringList{QStringLiteral("Arquivos SPED (*.txt *.TXT)"), QStringLiteral("Todos os arquivos (*)")}));
    QCOMPARE(filtroInicial, filtros.front());
    // ExistingFiles allows several files and only files that exist.
    QCOMPARE(modo, QFileDialog::ExistingFiles);
    QCOMPARE(pastaVista, QDir(pasta.path()).absolutePath());
    QStringList nomes;
    for (const QString& e : escolhidos) nomes << QFileInfo(e).fileName();
    // The selection order is kept in the result.
    QCOMPARE(nomes, (QStringList{QStringLiteral("b.TXT"), QStringLiteral("a.txt")}));

    visto = false;
    AoAbrir<QFileDialog>(visto, [](QFileDialog* d) { d->reject(); });
    // A cancel gives an empty list, and the dialog still opens without a last file.
    QVERIFY(dialogos.EscolheArquivos(&dono, QString()).isEmpty());
    QVERIFY(visto);

    // The report's save dialog: a save dialog on the suggested file.
    visto = false;
    // Starts at AcceptOpen, so reading AcceptSave proves the dialog was set to save.
    QFileDialog::AcceptMode modoSalvar = QFileDialog::AcceptOpen;
    AoAbrir<QFileDialog>(visto, [&](QFileDialog* d) {
        modoSalvar = d->acceptMode();
        static_cast<QDialog*>(d)->accept();
    });
    const std::optional<QString> relatorio =
        dialogos.EscolheArquivoRelatorio(&dono, pasta.filePath(QStringLiteral("saida-relatorio.txt")));
    QVERIFY(visto);
    QCOMPARE(modoSalvar, QFileDialog::AcceptSave);
    QVERIFY(relatorio.has_value());
    // Only the file name is compared, since the dialog may give the folder in another form.
    QCOMPARE(QFileInfo(*relatorio).fileName(), QStringLiteral("saida-relatorio.txt"));
}

void TTestesJanela::consolidationUsesTheWindowsRegionalSettings() {
    TCena c;
    // A head office with amounts, which the regional settings read and write.
    std::vector<std::string> registros = RegistrosSped("MATRIZ", "11222333000181", "");
    // An A100 record with amounts written with a comma as the decimal mark and a dot as the
    // thousands separator, as "1.000,00".
    registros.insert(registros.end(),
                     {"|A001|0|", "|A010|11222333000181|",
                      "|A100|1|0|PART01|00|A|1|123|CHAVE01|05012024|06012024|1.000,00|0|10,00|990,00|6,44|990,00|29,70|"
                      "1,00|2,00|50,00|",
                      "|A990|4|"});
    const QString matriz = c.Grava(QStringLiteral("matriz.txt"), apoio::ComBloco9(registros));
    const std::string entrada = CaminhoDoSistema(matriz);
    // The same file under the Brazilian settings, for comparison.
    const QString brasileira = c.Caminho(QStringLiteral("brasileira.txt"));
    // Run directly on this thread before the settings change, giving the output to compare
    // against.
    UnificaParaArquivo(entrada, {entrada}, CaminhoDoSistema(brasileira));
    // Other settings on the window's thread: the run on its own thread reads and writes by them.
    TConfiguracaoRegional outra;
    // A dot as the decimal mark and a comma for thousands, the reverse of the record's amounts.
    outra.SeparadorDecimal = '.';
    outra.SeparadorMilhar = ',';
    TConfiguracaoRegionalTemporaria temporaria(outra);
    const QString esperada = c.Caminho(QStringLiteral("esperada.txt"));
    // Made directly on this thread while the other settings are in place. It is what the window's
    // run, on its own thread, must also write.
    UnificaParaArquivo(entrada, {entrada}, CaminhoDoSistema(esperada));
    c.Escolhe("BtnMatriz", matriz);
    const QString saida = c.Caminho(QStringLiteral("saida.txt"));
    c.Dialogos.Respostas.push_back(true);
    c.Escolhe("BitBtn1", saida);
    CONFERE_CHAMADAS(c, Abrir(QString()), Abrir(matriz), Pergunta(), Concluida(saida));
    // The window's output matches the run made under the same settings and differs from the one
    // made under the first settings.
    QCOMPARE(LeBytes(saida), LeBytes(esperada));
    QVERIFY(LeBytes(saida) != LeBytes(brasileira));
}

int main(int argc, char** argv) {
    // Runs without a display unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Set before QApplication is built, because the platform is chosen then. A value already in
    // the environment is kept.
    QApplication aplicacao(argc, argv);
    // As the program does.
    InstalaTraducoesQt();
    // The translations are installed before any test runs; the standard-dialogs test depends on
    // them.
    TTestesJanela testes;
    // qExec runs every private slot in declaration order and returns nonzero when any test failed.
    return QTest::qExec(&testes, argc, argv);
}

#include "test_janela.moc"
