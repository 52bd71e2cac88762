// Tests of the main window: the real window on the offscreen platform, its dialogs answered by a script.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/gui/uDialogosVaranex.h"
#include "app/gui/uFrmVaranex.h"

namespace {

// One call the window made to its dialogs, with whether the hourglass was on at that moment.
struct TChamada {
    QString Tipo;  // "abrir" (Texto = the file name the dialog opened on), "info", "pergunta", "erro"
    QString Texto;
    bool Ampulheta = false;
    bool operator==(const TChamada& o) const { return Tipo == o.Tipo && Texto == o.Texto && Ampulheta == o.Ampulheta; }
};

QString Descreve(const std::vector<TChamada>& chamadas) {
    QStringList partes;
    for (const auto& c : chamadas)
        partes << QStringLiteral("%1(%2)%3").arg(c.Tipo, c.Texto, c.Ampulheta ? QStringLiteral("+ampulheta") : QString());
    return partes.join(QStringLiteral("; "));
}

bool AmpulhetaLigada() {
    const QCursor* c = QGuiApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}

// The dialogs of the tests: answers given in advance, every call recorded.
class TDialogosRoteiro : public IDialogosVaranex {
public:
    std::deque<std::optional<QString>> Arquivos;  // answers of the open dialog; no value = cancel
    std::deque<bool> Respostas;                   // answers of the Yes/No question
    std::vector<TChamada> Chamadas;
    std::vector<QString> Relatorios;  // the reports offered with a message, in order
    bool SemResposta = false;  // the window asked something the script did not answer

    std::optional<QString> EscolheArquivo(QWidget*, const QString& VfUltimoArquivo) override {
        Chamadas.push_back({QStringLiteral("abrir"), VfUltimoArquivo, AmpulhetaLigada()});
        if (Arquivos.empty()) {
            SemResposta = true;
            return std::nullopt;
        }
        const bool cancela = !Arquivos.front().has_value();
        const QString nome = Arquivos.front().value_or(QString());
        Arquivos.pop_front();
        if (cancela) return std::nullopt;
        return nome;
    }
    void Informa(QWidget*, const QString& VfMensagem) override {
        Chamadas.push_back({QStringLiteral("info"), VfMensagem, AmpulhetaLigada()});
    }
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
    void MostraErro(QWidget*, const QString& VfMensagem) override {
        Chamadas.push_back({QStringLiteral("erro"), VfMensagem, AmpulhetaLigada()});
    }
    // Recorded as the message it is; the report is kept apart.
    void InformaComRelatorio(QWidget*, const QString& VfMensagem, const QString& VfRelatorio) override {
        Chamadas.push_back({QStringLiteral("info"), VfMensagem, AmpulhetaLigada()});
        Relatorios.push_back(VfRelatorio);
    }
};

const QString MsgNaMatriz = QStringLiteral("Arquivo SPED já incluído na matriz.");
const QString MsgNasFiliais = QStringLiteral("Arquivo SPED já incluído nas filiais.");
const QString MsgInformeMatriz = QStringLiteral("Informe o arquivo SPED da matriz.");
const QString MsgPergunta = QStringLiteral("Não foi informado nenhum arquivo SPED de filiais. Deseja continuar?");
const QString MsgConcluida = QStringLiteral("Unificação Concluida.");

TChamada Abrir(const QString& ultimo) { return {QStringLiteral("abrir"), ultimo, false}; }
TChamada Info(const QString& m, bool ampulheta = false) { return {QStringLiteral("info"), m, ampulheta}; }
TChamada Pergunta() { return {QStringLiteral("pergunta"), MsgPergunta, false}; }

// The file's bytes, each line followed by CR LF. Lines are 8-bit text (Windows-1252).
void GravaLinhas(const QString& caminho, const std::vector<std::string>& linhas) {
    QFile f(caminho);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(caminho));
    for (const auto& l : linhas) {
        f.write(l.data(), static_cast<qint64>(l.size()));
        f.write("\r\n", 2);
    }
}

QByteArray LeBytes(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<não foi possível ler ") + caminho.toUtf8() + ">";
    return f.readAll();
}

std::vector<std::string> ArquivoSped(const std::string& nome, const std::string& cnpj, const std::string& codEst) {
    return {
        "|0000|006|0|||01012024|31012024|" + nome + "|" + cnpj + "|SP|3550308||00|0|",
        "|0001|0|",
        "|0100|JOAO CONTADOR|12345678901|SP123456|11222333000181|01310100|AV PAULISTA|1000||BELA VISTA|1133334444||"
        "contador@exemplo.com.br|3550308|",
        "|0110|1|1|1|1|",
        "|0140|" + codEst + "|" + nome + "|" + cnpj + "|SP|123456789|3550308|||",
        "|0990|6|",
        "|9001|1|",
        "|9900|0000|1|",
        "|9990|3|",
        "|9999|9|",
    };
}

// Runs the command line on the same inputs; returns its output file's bytes.
QByteArray SaidaDoComando(const QStringList& arquivos, const QString& saida) {
    QProcess cli;
    QStringList argumentos = arquivos;
    argumentos << QStringLiteral("-o") << saida;
    cli.start(QStringLiteral(VARANEX_CLI), argumentos);
    if (!cli.waitForFinished(-1) || cli.exitStatus() != QProcess::NormalExit || cli.exitCode() != 0)
        return QByteArray("<o comando falhou: ") + cli.readAllStandardError() + ">";
    return LeBytes(saida);
}

// The window with its scripted dialogs, shown, and a temporary folder for its files.
struct TCena {
    TDialogosRoteiro Dialogos;
    std::unique_ptr<TFrmVaranexSPED> Janela;
    QTemporaryDir Pasta;

    TCena() : Janela(std::make_unique<TFrmVaranexSPED>(Dialogos)) { Janela->show(); }

    template <class T>
    T* Controle(const char* nome) const {
        return Janela->findChild<T*>(QString::fromLatin1(nome));
    }
    QLineEdit* EdtMatriz() const { return Controle<QLineEdit>("EdtMatriz"); }
    QLineEdit* EdtEmpresa() const { return Controle<QLineEdit>("EdtEmpresa"); }
    QListWidget* CheckFiliais() const { return Controle<QListWidget>("CheckFiliais"); }
    QPushButton* Botao(const char* nome) const { return Controle<QPushButton>(nome); }

    QString Caminho(const QString& nome) const { return Pasta.filePath(nome); }
    QString Grava(const QString& nome, const std::vector<std::string>& linhas) const {
        GravaLinhas(Caminho(nome), linhas);
        return Caminho(nome);
    }
    QString GravaSped(const QString& nome, const std::string& empresa, const std::string& codEst = "") const {
        return Grava(nome, ArquivoSped(empresa, "11222333000181", codEst));
    }

    void Clica(const char* botao) { QTest::mouseClick(Botao(botao), Qt::LeftButton); }
    // A click on a button whose open dialog gets the answer (no value = cancel).
    void Escolhe(const char* botao, std::optional<QString> resposta) {
        Dialogos.Arquivos.push_back(std::move(resposta));
        Clica(botao);
    }
    QStringList Filiais() const {
        QStringList r;
        for (int i = 0; i < CheckFiliais()->count(); ++i)
            r << CheckFiliais()->item(i)->text() + (CheckFiliais()->item(i)->checkState() == Qt::Checked ? "[x]" : "[ ]");
        return r;
    }
    QStringList ArquivosDaPasta() const { return QDir(Pasta.path()).entryList(QDir::Files | QDir::Hidden); }
};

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

class TTestesJanela : public QObject {
    Q_OBJECT
private slots:
    void janelaTemControlesTextosETamanhoFixo();
    void capturaDaJanelaGravadaNaPastaDeBuild();
    void matrizDialogoCanceladoNadaMuda();
    void matrizMostraNomeDaEmpresa_data();
    void matrizMostraNomeDaEmpresa();
    void matrizInvalidaMantemEmpresaAnterior_data();
    void matrizInvalidaMantemEmpresaAnterior();
    void dialogoAbrirGuardaUltimoArquivo();
    void filialDialogoCanceladoNadaMuda();
    void filialIgualAMatrizComparadaSemEspacos();
    void filialRepetidaPorTextoExato();
    void limparEsvaziaOsCampos();
    void unificarDialogoCanceladoNadaAcontece();
    void unificarSemMatrizPedeAMatriz();
    void unificarSemFiliaisRespostaNao();
    void unificarSemFiliaisRespostaSimUsaSoAMatriz();
    void unificarFiliaisDesmarcadasNaoPergunta();
    void matrizDigitadaUsadaComoEsta();
    void consolidacaoCompletaIgualAoComando();
    void falhaNaLeituraMostraArquivoELinhaENaoGrava();
    void saidaIgualAUmaEntradaRecusada();
    void dialogosReaisAbremNoUltimoArquivoERespondem();
    void barraDeProgressoAvancaEnquantoUnifica();
    void relatorioOferecidoAposAUnificacao();
    void avisosDasEntradasPerguntadosAntesDeGravar();
    void caixaRealMostraORelatorioESalva();
};

void TTestesJanela::janelaTemControlesTextosETamanhoFixo() {
    TCena c;
    QVERIFY(QTest::qWaitForWindowExposed(c.Janela.get()));
    TFrmVaranexSPED& j = *c.Janela;
    QCOMPARE(j.objectName(), QStringLiteral("FrmVaranexSPED"));
    QCOMPARE(j.windowTitle(), QStringLiteral("Lumarq / Varanex SPED PIS/COFINS - "));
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
    QVERIFY2(qAbs(j.frameGeometry().center().x() - tela.center().x()) <= 1 &&
                 qAbs(j.frameGeometry().center().y() - tela.center().y()) <= 1,
             qPrintable(QStringLiteral("janela em %1,%2").arg(j.frameGeometry().x()).arg(j.frameGeometry().y())));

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
    for (const auto& r : rotulos) {
        QLabel* l = c.Controle<QLabel>(r.Nome);
        QVERIFY2(l, r.Nome);
        QCOMPARE(l->text(), QString::fromUtf8(r.Texto));
        QVERIFY2(l->isVisible(), r.Nome);
    }
    for (const char* negrito : {"Label4", "Label5", "Label6", "Label8"}) QVERIFY2(c.Controle<QLabel>(negrito)->font().bold(), negrito);
    QCOMPARE(c.Controle<QLabel>("Label8")->palette().color(QPalette::WindowText), QColor(0x80, 0, 0));
    QVERIFY(c.Controle<QLabel>("Label9")->wordWrap());
    QVERIFY(!c.Controle<QLabel>("Label7")->text().isEmpty());
    QLabel* imagem = c.Controle<QLabel>("Image8");
    QVERIFY(imagem && !imagem->pixmap().isNull());
    QCOMPARE(imagem->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(!imagem->toolTip().isEmpty());

    QCOMPARE(c.Controle<QGroupBox>("GroupBox1")->title(), QStringLiteral("Matriz"));
    QCOMPARE(c.Controle<QGroupBox>("GroupBox2")->title(), QStringLiteral("Filiais"));
    QCOMPARE(c.Botao("BtnMatriz")->text(), QStringLiteral("..."));
    QCOMPARE(c.Botao("BtnFilial")->text(), QStringLiteral("..."));
    QCOMPARE(c.Botao("BtnLimpar")->text(), QStringLiteral("Limpar Campos"));
    QCOMPARE(c.Botao("BitBtn1")->text(), QStringLiteral("Unificar Arquivo SPED"));
    for (const char* b : {"BtnMatriz", "BtnFilial", "BtnLimpar", "BitBtn1"}) QVERIFY2(!c.Botao(b)->icon().isNull(), b);

    QVERIFY(!c.EdtMatriz()->isReadOnly());
    QVERIFY(c.EdtEmpresa()->isReadOnly());
    QCOMPARE(c.EdtEmpresa()->palette().color(QPalette::Base), j.palette().color(QPalette::ToolTipBase));

    // Banner on top, the maroon stripe below it.
    QFrame* banner = c.Controle<QFrame>("Panel1");
    QFrame* faixa = c.Controle<QFrame>("Panel2");
    QCOMPARE(banner->geometry(), QRect(0, 0, 788, 86));
    QCOMPARE(faixa->geometry(), QRect(0, 86, 788, 9));
    QCOMPARE(faixa->palette().color(QPalette::Window), QColor(0x80, 0, 0));
    QVERIFY(faixa->autoFillBackground());
    QCOMPARE(banner->palette().color(QPalette::Window), j.palette().color(QPalette::Base));

    // The branch button at the right of the list, level with its bottom.
    const QRect lista = c.CheckFiliais()->geometry();
    const QRect botaoFilial = c.Botao("BtnFilial")->geometry();
    QVERIFY(botaoFilial.left() > lista.right());
    QCOMPARE(botaoFilial.bottom(), lista.bottom());
    // The step labels at the right of the groups and of the main button, the clear button at the left.
    QVERIFY(c.Controle<QLabel>("Label4")->x() > c.Controle<QGroupBox>("GroupBox1")->geometry().right());
    QVERIFY(c.Controle<QLabel>("Label5")->x() > c.Controle<QGroupBox>("GroupBox2")->geometry().right());
    QVERIFY(c.Controle<QLabel>("Label6")->x() > c.Botao("BitBtn1")->geometry().right());
    QVERIFY(c.Botao("BtnLimpar")->geometry().right() < c.Botao("BitBtn1")->x());
    // Every control lies inside the client area.
    for (QWidget* w : j.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        QVERIFY2(QRect(0, 0, 788, 438).contains(w->geometry()), qPrintable(w->objectName()));
    QVERIFY(c.Dialogos.Chamadas.empty());
}

void TTestesJanela::capturaDaJanelaGravadaNaPastaDeBuild() {
    TCena c;
    QVERIFY(QTest::qWaitForWindowExposed(c.Janela.get()));
    c.EdtMatriz()->setText(QStringLiteral("/dados/sped/matriz.txt"));
    c.EdtEmpresa()->setText(QStringLiteral("EMPRESA MODELO LTDA"));
    auto* item = new QListWidgetItem(QStringLiteral("/dados/sped/filial-campinas.txt"), c.CheckFiliais());
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    item = new QListWidgetItem(QStringLiteral("/dados/sped/filial-recife.txt"), c.CheckFiliais());
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    const QPixmap captura = c.Janela->grab();
    QCOMPARE(captura.size() / captura.devicePixelRatio(), QSize(788, 438));
    const QString arquivo = QStringLiteral(VARANEX_DIR_BUILD "/janela-varanex.png");
    QFile::remove(arquivo);
    QVERIFY(captura.save(arquivo, "PNG"));
    QVERIFY(QFile::exists(arquivo));
}

void TTestesJanela::matrizDialogoCanceladoNadaMuda() {
    TCena c;
    c.EdtMatriz()->setText(QStringLiteral("antes.txt"));
    c.Escolhe("BtnMatriz", std::nullopt);
    QCOMPARE(c.EdtMatriz()->text(), QStringLiteral("antes.txt"));
    QCOMPARE(c.EdtEmpresa()->text(), QString());
    CONFERE_CHAMADAS(c, Abrir(QString()));
}

void TTestesJanela::matrizMostraNomeDaEmpresa_data() {
    QTest::addColumn<QByteArray>("primeiraLinha");
    QTest::addColumn<QString>("empresa");
    QTest::newRow("registro 0000") << QByteArray("|0000|006|0|||01012024|31012024|EMPRESA MODELO LTDA|11222333000181|SP|")
                                   << QStringLiteral("EMPRESA MODELO LTDA");
    QTest::newRow("texto de 8 bits") << QByteArray("|0000|006|0|||01012024|31012024|CONSTRU\xC7\xC3O S\xC3O JO\xC3O LTDA|")
                                     << QStringLiteral("CONSTRUÇÃO SÃO JOÃO LTDA");
    QTest::newRow("outro código, mesmo item") << QByteArray("|C100|a|b|c|d|e|f|NOME NO ITEM 8|g|")
                                              << QStringLiteral("NOME NO ITEM 8");
    QTest::newRow("nove itens, nome vazio") << QByteArray("|0000|006|0|||01012024|31012024||")
                                            << QString();
    QTest::newRow("espaços mantidos") << QByteArray("|0000|006|0|||01012024|31012024|  EMPRESA  |")
                                      << QStringLiteral("  EMPRESA  ");
}

void TTestesJanela::matrizMostraNomeDaEmpresa() {
    QFETCH(QByteArray, primeiraLinha);
    QFETCH(QString, empresa);
    TCena c;
    const QString matriz = c.Grava(QStringLiteral("matriz.txt"), {primeiraLinha.toStdString(), "|0001|0|"});
    c.Escolhe("BtnMatriz", matriz);
    QCOMPARE(c.EdtMatriz()->text(), matriz);
    QCOMPARE(c.EdtEmpresa()->text(), empresa);
    CONFERE_CHAMADAS(c, Abrir(QString()));
}

void TTestesJanela::matrizInvalidaMantemEmpresaAnterior_data() {
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QByteArray>("conteudo");  // empty = the file does not exist
    QTest::addColumn<QString>("inicioDoErro");
    QTest::newRow("oito itens") << QStringLiteral("ruim.txt") << QByteArray("|0000|006|0|||01012024|31012024|\r\n|0001|0|\r\n")
                                << QStringLiteral("Arquivo Inválido.");
    QTest::newRow("linha sem barras") << QStringLiteral("ruim.txt") << QByteArray("EMPRESA MODELO LTDA\r\n")
                                      << QStringLiteral("Arquivo Inválido.");
    QTest::newRow("arquivo vazio") << QStringLiteral("ruim.txt") << QByteArray("\r\n") << QStringLiteral("Arquivo Inválido.");
    QTest::newRow("arquivo inexistente") << QStringLiteral("ruim.txt") << QByteArray()
                                         << QStringLiteral("Não foi possível ler o arquivo \"");
    QTest::newRow("arquivo inexistente, nome acentuado") << QStringLiteral("matriz-são-joão.txt") << QByteArray()
                                                         << QStringLiteral("Não foi possível ler o arquivo \"");
}

void TTestesJanela::matrizInvalidaMantemEmpresaAnterior() {
    QFETCH(QString, nome);
    QFETCH(QByteArray, conteudo);
    QFETCH(QString, inicioDoErro);
    TCena c;
    const QString boa = c.GravaSped(QStringLiteral("boa.txt"), "EMPRESA ANTERIOR");
    const QString ruim = c.Caminho(nome);
    if (!conteudo.isEmpty()) {
        QFile f(ruim);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    c.Escolhe("BtnMatriz", boa);
    QCOMPARE(c.EdtEmpresa()->text(), QStringLiteral("EMPRESA ANTERIOR"));
    c.Escolhe("BtnMatriz", ruim);
    QCOMPARE(c.EdtMatriz()->text(), ruim);
    QCOMPARE(c.EdtEmpresa()->text(), QStringLiteral("EMPRESA ANTERIOR"));
    QCOMPARE(c.Dialogos.Chamadas.size(), std::size_t{3});
    const TChamada erro = c.Dialogos.Chamadas.back();
    QCOMPARE(erro.Tipo, QStringLiteral("erro"));
    QVERIFY2(erro.Texto.startsWith(inicioDoErro), qPrintable(erro.Texto));
    if (conteudo.isEmpty()) {
        QVERIFY2(erro.Texto.contains(ruim), qPrintable(erro.Texto));
    } else {
        QCOMPARE(erro.Texto, QStringLiteral("Arquivo Inválido."));
    }
    c.Dialogos.Chamadas.pop_back();
    CONFERE_CHAMADAS(c, Abrir(QString()), Abrir(boa));
}

void TTestesJanela::dialogoAbrirGuardaUltimoArquivo() {
    // One dialog for every choice: each use opens on the last file chosen in it; a cancel keeps it.
    TCena c;
    const QString matriz = c.GravaSped(QStringLiteral("matriz.txt"), "MATRIZ");
    const QString filial = c.Caminho(QStringLiteral("filial.txt"));
    c.Escolhe("BtnMatriz", matriz);
    c.Escolhe("BtnFilial", filial);
    c.Escolhe("BtnFilial", std::nullopt);
    c.Escolhe("BitBtn1", std::nullopt);
    c.Escolhe("BtnMatriz", std::nullopt);
    CONFERE_CHAMADAS(c, Abrir(QString()), Abrir(matriz), Abrir(filial), Abrir(filial), Abrir(filial));
}

void TTestesJanela::filialDialogoCanceladoNadaMuda() {
    TCena c;
    c.Escolhe("BtnFilial", QStringLiteral("/x/filial-a.txt"));
    c.Escolhe("BtnFilial", std::nullopt);
    QCOMPARE(c.Filiais(), QStringList{QStringLiteral("/x/filial-a.txt[x]")});
    CONFERE_CHAMADAS(c, Abrir(QString()), Abrir(QStringLiteral("/x/filial-a.txt")));
}

void TTestesJanela::filialIgualAMatrizComparadaSemEspacos() {
    TCena c;
    // Typed with blanks around it: the comparison trims both sides.
    c.EdtMatriz()->setText(QStringLiteral("  /x/matriz.txt \t"));
    c.Escolhe("BtnFilial", QStringLiteral("/x/matriz.txt"));
    c.Escolhe("BtnFilial", QStringLiteral(" /x/matriz.txt"));
    QCOMPARE(c.Filiais(), QStringList());
    // Another letter case is another file.
    c.Escolhe("BtnFilial", QStringLiteral("/x/MATRIZ.txt"));
    QCOMPARE(c.Filiais(), QStringList{QStringLiteral("/x/MATRIZ.txt[x]")});
    CONFERE_CHAMADAS(c, Abrir(QString()), Info(MsgNaMatriz), Abrir(QStringLiteral("/x/matriz.txt")), Info(MsgNaMatriz),
                     Abrir(QStringLiteral(" /x/matriz.txt")));
}

void TTestesJanela::filialRepetidaPorTextoExato() {
    TCena c;
    c.Escolhe("BtnFilial", QStringLiteral("/x/filial-a.txt"));
    c.Escolhe("BtnFilial", QStringLiteral("/x/filial-b.txt"));
    c.CheckFiliais()->item(1)->setCheckState(Qt::Unchecked);
    c.Escolhe("BtnFilial", QStringLiteral("/x/filial-b.txt"));  // unchecked entries count as well
    c.Escolhe("BtnFilial", QStringLiteral("/x/filial-a.txt"));
    QCOMPARE(c.Filiais(), (QStringList{QStringLiteral("/x/filial-a.txt[x]"), QStringLiteral("/x/filial-b.txt[ ]")}));
    // Exact text: another letter case, or a blank, makes a new entry, checked, at the end.
    c.Escolhe("BtnFilial", QStringLiteral("/x/FILIAL-A.txt"));
    c.Escolhe("BtnFilial", QStringLiteral("/x/filial-a.txt "));
    QCOMPARE(c.Filiais(), (QStringList{QStringLiteral("/x/filial-a.txt[x]"), QStringLiteral("/x/filial-b.txt[ ]"),
                                       QStringLiteral("/x/FILIAL-A.txt[x]"), QStringLiteral("/x/filial-a.txt [x]")}));
    CONFERE_CHAMADAS(c, Abrir(QString()), Abrir(QStringLiteral("/x/filial-a.txt")), Abrir(QStringLiteral("/x/filial-b.txt")),
                     Info(MsgNasFiliais), Abrir(QStringLiteral("/x/filial-b.txt")), Info(MsgNasFiliais),
                     Abrir(QStringLiteral("/x/filial-a.txt")), Abrir(QStringLiteral("/x/FILIAL-A.txt")));
}

void TTestesJanela::limparEsvaziaOsCampos() {
    TCena c;
    const QString matriz = c.GravaSped(QStringLiteral("matriz.txt"), "MATRIZ");
    c.Escolhe("BtnMatriz", matriz);
    c.Escolhe("BtnFilial", QStringLiteral("/x/filial-a.txt"));
    c.Clica("BtnLimpar");
    QCOMPARE(c.EdtMatriz()->text(), QString());
    QCOMPARE(c.EdtEmpresa()->text(), QString());
    QCOMPARE(c.CheckFiliais()->count(), 0);
    // The dialog still remembers the last file.
    c.Escolhe("BtnFilial", std::nullopt);
    CONFERE_CHAMADAS(c, Abrir(QString()), Abrir(matriz), Abrir(QStringLiteral("/x/filial-a.txt")));
}

void TTestesJanela::unificarDialogoCanceladoNadaAcontece() {
    for (bool comMatriz : {false, true}) {
        TCena c;
        if (comMatriz) c.EdtMatriz()->setText(c.GravaSped(QStringLiteral("matriz.txt"), "MATRIZ"));
        const QStringList antes = c.ArquivosDaPasta();
        c.Escolhe("BitBtn1", std::nullopt);
        QCOMPARE(c.ArquivosDaPasta(), antes);
        QVERIFY(!AmpulhetaLigada());
        CONFERE_CHAMADAS(c, Abrir(QString()));
    }
}

void TTestesJanela::unificarSemMatrizPedeAMatriz() {
    TCena c;
    QVERIFY(QTest::qWaitForWindowExposed(c.Janela.get()));
    c.Escolhe("BtnFilial", c.GravaSped(QStringLiteral("filial.txt"), "FILIAL"));
    c.EdtMatriz()->setText(QStringLiteral(" \t "));
    c.Botao("BitBtn1")->setFocus();
    const QString saida = c.Caminho(QStringLiteral("saida.txt"));
    c.Escolhe("BitBtn1", saida);
    QVERIFY(!QFile::exists(saida));
    QCOMPARE(c.Janela->focusWidget(), static_cast<QWidget*>(c.EdtMatriz()));
    // A disabled edit cannot take the focus: the message alone.
    c.Botao("BitBtn1")->setFocus();
    c.EdtMatriz()->setEnabled(false);
    c.Escolhe("BitBtn1", saida);
    QCOMPARE(c.Janela->focusWidget(), static_cast<QWidget*>(c.Botao("BitBtn1")));
    CONFERE_CHAMADAS(c, Abrir(QString()), Abrir(c.Caminho(QStringLiteral("filial.txt"))), Info(MsgInformeMatriz),
                     Abrir(saida), Info(MsgInformeMatriz));
}

void TTestesJanela::unificarSemFiliaisRespostaNao() {
    TCena c;
    QVERIFY(QTest::qWaitForWindowExposed(c.Janela.get()));
    const QString matriz = c.GravaSped(QStringLiteral("matriz.txt"), "MATRIZ");
    c.Escolhe("BtnMatriz", matriz);
    c.Botao("BitBtn1")->setFocus();
    const QString saida = c.Caminho(QStringLiteral("saida.txt"));
    c.Dialogos.Respostas.push_back(false);
    c.Escolhe("BitBtn1", saida);
    QVERIFY(!QFile::exists(saida));
    QCOMPARE(c.Janela->focusWidget(), static_cast<QWidget*>(c.Botao("BtnFilial")));
    QVERIFY(!AmpulhetaLigada());
    CONFERE_CHAMADAS(c, Abrir(QString()), Abrir(matriz), Pergunta());
}

void TTestesJanela::unificarSemFiliaisRespostaSimUsaSoAMatriz() {
    TCena c;
    const QString matriz = c.GravaSped(QStringLiteral("matriz.txt"), "MATRIZ");
    c.Escolhe("BtnMatriz", matriz);
    const QString saida = c.Caminho(QStringLiteral("saida.txt"));
    c.Dialogos.Respostas.push_back(true);
    c.Escolhe("BitBtn1", saida);
    QVERIFY(!AmpulhetaLigada());
    const QByteArray gerado = LeBytes(saida);
    QVERIFY(gerado.startsWith("|0000|006|"));
    QCOMPARE(gerado, SaidaDoComando({matriz}, c.Caminho(QStringLiteral("comando.txt"))));
    // The window keeps its inputs: a second run replaces the file and asks again.
    QFile::remove(saida);
    c.Dialogos.Respostas.push_back(true);
    c.Escolhe("BitBtn1", saida);
    QCOMPARE(LeBytes(saida), gerado);
    QCOMPARE(c.EdtMatriz()->text(), matriz);
    QCOMPARE(c.EdtEmpresa()->text(), QStringLiteral("MATRIZ"));
    // The message of success comes while the hourglass is still on; it is off afterwards.
    CONFERE_CHAMADAS(c, Abrir(QString()), Abrir(matriz), Pergunta(), Info(MsgConcluida, true), Abrir(saida), Pergunta(),
                     Info(MsgConcluida, true));
}

void TTestesJanela::unificarFiliaisDesmarcadasNaoPergunta() {
    TCena c;
    const QString matriz = c.GravaSped(QStringLiteral("matriz.txt"), "MATRIZ");
    // Branches that would stop the run if they were read.
    const QString ruimA = c.Grava(QStringLiteral("ruim-a.txt"), {"LINHA SEM BARRAS"});
    const QString ruimB = c.Caminho(QStringLiteral("nao-existe.txt"));
    c.Escolhe("BtnMatriz", matriz);
    c.Escolhe("BtnFilial", ruimA);
    c.Escolhe("BtnFilial", ruimB);
    c.CheckFiliais()->item(0)->setCheckState(Qt::Unchecked);
    c.CheckFiliais()->item(1)->setCheckState(Qt::Unchecked);
    const QString saida = c.Caminho(QStringLiteral("saida.txt"));
    c.Escolhe("BitBtn1", saida);
    QCOMPARE(LeBytes(saida), SaidaDoComando({matriz}, c.Caminho(QStringLiteral("comando.txt"))));
    CONFERE_CHAMADAS(c, Abrir(QString()), Abrir(matriz), Abrir(ruimA), Abrir(ruimB), Info(MsgConcluida, true));
}

void TTestesJanela::matrizDigitadaUsadaComoEsta() {
    TCena c;
    // Two files whose names differ by a final blank: the typed path is not trimmed.
    c.GravaSped(QStringLiteral("matriz-são-paulo.txt"), "SEM ESPACO");
    const QString digitada = c.GravaSped(QStringLiteral("matriz-são-paulo.txt "), "COM ESPACO");
    c.EdtMatriz()->setText(digitada);
    const QString saida = c.Caminho(QStringLiteral("saida.txt"));
    c.Dialogos.Respostas.push_back(true);
    c.Escolhe("BitBtn1", saida);
    QCOMPARE(c.EdtEmpresa()->text(), QString());  // not read for a typed path
    const QByteArray gerado = LeBytes(saida);
    QVERIFY2(gerado.startsWith("|0000|006|0|||01012024|31012024|COM ESPACO|"), gerado.left(80).constData());
    QCOMPARE(gerado, SaidaDoComando({digitada}, c.Caminho(QStringLiteral("comando.txt"))));
    CONFERE_CHAMADAS(c, Abrir(QString()), Pergunta(), Info(MsgConcluida, true));
}

void TTestesJanela::consolidacaoCompletaIgualAoComando() {
    TCena c;
    // The example files when present; otherwise files of the same names made here.
    const QDir exemplos(QStringLiteral(VARANEX_DIR_EXEMPLOS));
    const QStringList nomes{QStringLiteral("matriz.txt"), QStringLiteral("filial-campinas.txt"),
                            QStringLiteral("filial-recife.txt")};
    QStringList arquivos;
    bool temExemplos = true;
    for (const QString& n : nomes) temExemplos = temExemplos && exemplos.exists(n);
    if (temExemplos) {
        for (const QString& n : nomes) arquivos << exemplos.filePath(n);
    } else {
        qInfo("examples/ sem os arquivos de exemplo: usando arquivos feitos pelo teste");
        arquivos << c.Grava(nomes[0], ArquivoSped("EMPRESA MODELO LTDA", "11222333000181", ""))
                 << c.Grava(nomes[1], ArquivoSped("EMPRESA MODELO LTDA - CAMPINAS", "11222333000262", "CAMPINAS"))
                 << c.Grava(nomes[2], ArquivoSped("EMPRESA MODELO LTDA - RECIFE", "11222333000343", "RECIFE"));
    }
    // A branch left unchecked: it would stop the run if it were read.
    const QString desmarcada = c.Grava(QStringLiteral("filial-desmarcada.txt"), {"LINHA SEM BARRAS"});

    c.Escolhe("BtnMatriz", arquivos[0]);
    QVERIFY(!c.EdtEmpresa()->text().isEmpty());
    c.Escolhe("BtnFilial", arquivos[2]);
    c.Escolhe("BtnFilial", desmarcada);
    c.Escolhe("BtnFilial", arquivos[1]);
    c.CheckFiliais()->item(1)->setCheckState(Qt::Unchecked);
    const QString saida = c.Caminho(QStringLiteral("consolidado.txt"));
    c.Escolhe("BitBtn1", saida);
    CONFERE_CHAMADAS(c, Abrir(QString()), Abrir(arquivos[0]), Abrir(arquivos[2]), Abrir(desmarcada), Abrir(arquivos[1]),
                     Info(MsgConcluida, true));

    // The branches in list order, as the command gets them.
    const QByteArray gerado = LeBytes(saida);
    QVERIFY(gerado.endsWith("\r\n"));
    QVERIFY(!gerado.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(gerado, SaidaDoComando({arquivos[0], arquivos[2], arquivos[1]}, c.Caminho(QStringLiteral("comando.txt"))));
    if (!temExemplos) {
        QVERIFY(gerado.contains("|0140|CAMPINAS|"));
        QVERIFY(gerado.indexOf("|0140|RECIFE|") < gerado.indexOf("|0140|CAMPINAS|"));
    }
}

void TTestesJanela::falhaNaLeituraMostraArquivoELinhaENaoGrava() {
    TCena c;
    const QString matriz = c.GravaSped(QStringLiteral("matriz.txt"), "MATRIZ");
    const QString filial = c.Grava(QStringLiteral("filial.txt"), {"|0000|006|0|||01012024|31012024|FILIAL|", "|0001|0|",
                                                                   "LINHA SEM BARRAS", "|9999|4|"});
    const QString saida = c.Grava(QStringLiteral("saida.txt"), {"CONTEUDO ANTERIOR"});
    const QByteArray anterior = LeBytes(saida);
    c.Escolhe("BtnMatriz", matriz);
    c.Escolhe("BtnFilial", filial);
    const QStringList antes = c.ArquivosDaPasta();
    c.Escolhe("BitBtn1", saida);
    QCOMPARE(LeBytes(saida), anterior);
    QCOMPARE(c.ArquivosDaPasta(), antes);  // no temporary file left behind
    QVERIFY(!AmpulhetaLigada());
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
    QCOMPARE(c.Filiais(), QStringList{filial + QStringLiteral("[x]")});
}

void TTestesJanela::saidaIgualAUmaEntradaRecusada() {
    TCena c;
    const QString matriz = c.GravaSped(QStringLiteral("matriz.txt"), "MATRIZ");
    const QString filial = c.GravaSped(QStringLiteral("filial.txt"), "FILIAL", "F1");
    const QByteArray bytesMatriz = LeBytes(matriz);
    const QByteArray bytesFilial = LeBytes(filial);
    c.Escolhe("BtnMatriz", matriz);
    c.Escolhe("BtnFilial", filial);
    // The same files, one of them under another name.
    c.Escolhe("BitBtn1", filial);
    c.Escolhe("BitBtn1", c.Caminho(QStringLiteral("./matriz.txt")));
    QCOMPARE(LeBytes(matriz), bytesMatriz);
    QCOMPARE(LeBytes(filial), bytesFilial);
    const auto& ch = c.Dialogos.Chamadas;
    QCOMPARE(ch.size(), std::size_t{6});
    for (std::size_t i : {std::size_t{3}, std::size_t{5}}) {
        QCOMPARE(ch[i].Tipo, QStringLiteral("erro"));
        QVERIFY2(ch[i].Texto.contains(QStringLiteral("é um dos arquivos de entrada")), qPrintable(ch[i].Texto));
    }
    QCOMPARE(ch[2], Abrir(filial));
    QCOMPARE(ch[4], Abrir(filial));
}

namespace {
// Answers the next modal dialog from inside its own event loop; closes it in any case, so a wrong kind of
// dialog fails the test instead of waiting for a person.
template <class TDialogo, class F>
void AoAbrir(bool& VfVisto, F VfResponde) {
    QTimer::singleShot(0, [&VfVisto, VfResponde] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* d = qobject_cast<TDialogo*>(modal)) {
            VfVisto = true;
            VfResponde(d);
        } else if (auto* outro = qobject_cast<QDialog*>(modal)) {
            outro->reject();
        }
    });
}
}  // namespace

void TTestesJanela::dialogosReaisAbremNoUltimoArquivoERespondem() {
    TDialogosQt dialogos;
    QWidget dono;
    dono.show();
    QTemporaryDir pasta;
    const QString ultimo = pasta.filePath(QStringLiteral("ainda-nao-existe.txt"));

    // The open dialog starts on the last file, accepts a file that does not exist yet, and a cancel gives nothing.
    bool visto = false;
    QString pastaVista;
    QStringList filtros;
    AoAbrir<QFileDialog>(visto, [&](QFileDialog* d) {
        pastaVista = d->directory().absolutePath();
        filtros = d->nameFilters();
        static_cast<QDialog*>(d)->accept();
    });
    std::optional<QString> escolhido = dialogos.EscolheArquivo(&dono, ultimo);
    QVERIFY(visto);
    QCOMPARE(pastaVista, QDir(pasta.path()).absolutePath());
    QVERIFY(filtros.size() <= 1);  // no filter of ours beyond the toolkit's "all files"
    QVERIFY(escolhido.has_value());
    QCOMPARE(QFileInfo(*escolhido).absoluteFilePath(), QFileInfo(ultimo).absoluteFilePath());

    visto = false;
    AoAbrir<QFileDialog>(visto, [](QFileDialog* d) { d->reject(); });
    QVERIFY(!dialogos.EscolheArquivo(&dono, ultimo).has_value());
    QVERIFY(visto);

    // The message boxes show the message as given; the question answers Yes and No.
    for (bool sim : {true, false}) {
        visto = false;
        QString texto;
        AoAbrir<QMessageBox>(visto, [&texto, sim](QMessageBox* m) {
            texto = m->text();
            m->button(sim ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        QCOMPARE(dialogos.PerguntaSimNao(&dono, MsgPergunta), sim);
        QVERIFY(visto);
        QCOMPARE(texto, MsgPergunta);
    }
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
        QCOMPARE(icone, erro ? QMessageBox::Critical : QMessageBox::Information);
    }
}

void TTestesJanela::barraDeProgressoAvancaEnquantoUnifica() {
    TCena c;
    QVERIFY(QTest::qWaitForWindowExposed(c.Janela.get()));
    const QString matriz = c.GravaSped(QStringLiteral("matriz.txt"), "MATRIZ");
    const QString filial = c.Grava(QStringLiteral("filial.txt"), ArquivoSped("FILIAL", "11222333000262", "F1"));
    c.Escolhe("BtnMatriz", matriz);
    c.Escolhe("BtnFilial", filial);
    auto* barra = c.Controle<QProgressBar>("BarraProgresso");
    QVERIFY(barra);
    QVERIFY(!barra->isVisible());
    QVERIFY(QRect(0, 0, 788, 438).contains(barra->geometry()));
    std::vector<int> valores;
    QStringList formatos;
    int maximo = 0;
    bool visivel = true;
    QObject::connect(barra, &QProgressBar::valueChanged, barra, [&](int v) {
        valores.push_back(v);
        formatos << barra->format();
        maximo = barra->maximum();
        visivel = visivel && barra->isVisible();
    });
    // An event posted before the click is handled while the run goes on, with the bar on the screen.
    bool tratadoDuranteAUnificacao = false;
    QTimer::singleShot(0, barra, [&] { tratadoDuranteAUnificacao = barra->isVisible(); });
    c.Escolhe("BitBtn1", c.Caminho(QStringLiteral("saida.txt")));
    CONFERE_CHAMADAS(c, Abrir(QString()), Abrir(matriz), Abrir(filial), Info(MsgConcluida, true));
    QVERIFY(tratadoDuranteAUnificacao);
    QVERIFY(visivel);
    // Two files, the passes and the writing: each step moves the bar forward, up to its end.
    QVERIFY2(valores.size() >= 12, qPrintable(QString::number(valores.size())));
    QVERIFY(std::is_sorted(valores.begin(), valores.end()));
    QVERIFY(std::adjacent_find(valores.begin(), valores.end()) == valores.end());
    QCOMPARE(valores.back(), maximo);
    QCOMPARE(maximo, 13);
    // Each step named: the files without their folder, then the passes and the writing.
    QCOMPARE(formatos.value(0), QStringLiteral("%p% - matriz.txt"));
    QCOMPARE(formatos.value(1), QStringLiteral("%p% - filial.txt"));
    QCOMPARE(formatos.value(formatos.size() - 1), QStringLiteral("%p% - Gravação"));
    QVERIFY(!barra->isVisible());
}

void TTestesJanela::relatorioOferecidoAposAUnificacao() {
    TCena c;
    const QString matriz = c.GravaSped(QStringLiteral("matriz.txt"), "MATRIZ");
    const QString filial = c.Grava(QStringLiteral("filial.txt"), ArquivoSped("FILIAL", "11222333000262", "F1"));
    c.Escolhe("BtnMatriz", matriz);
    c.Escolhe("BtnFilial", filial);
    c.Escolhe("BitBtn1", c.Caminho(QStringLiteral("saida.txt")));
    CONFERE_CHAMADAS(c, Abrir(QString()), Abrir(matriz), Abrir(filial), Info(MsgConcluida, true));
    QCOMPARE(c.Dialogos.Relatorios.size(), std::size_t{1});
    const QString& relatorio = c.Dialogos.Relatorios.front();
    for (const QString& trecho :
         {QStringLiteral("Relatório da unificação"), QStringLiteral("Arquivo 1 (matriz): ") + matriz,
          QStringLiteral("Arquivo 2 (filial): ") + filial, QStringLiteral("Empresa: FILIAL"),
          QStringLiteral("Estabelecimentos: 11222333000262"), QStringLiteral("Linhas: 10"),
          QStringLiteral("Arquivo gerado: ")})
        QVERIFY2(relatorio.contains(trecho), qPrintable(trecho + QStringLiteral("\n") + relatorio));
    QVERIFY(!relatorio.contains(QStringLiteral("Avisos:")));
}

void TTestesJanela::avisosDasEntradasPerguntadosAntesDeGravar() {
    TCena c;
    const QString matriz = c.GravaSped(QStringLiteral("matriz.txt"), "MATRIZ");
    // Another company's file among the branches.
    const QString outra = c.Grava(QStringLiteral("outra.txt"), ArquivoSped("OUTRA EMPRESA", "99888777000162", "X"));
    c.Escolhe("BtnMatriz", matriz);
    c.Escolhe("BtnFilial", outra);
    const QString saida = c.Caminho(QStringLiteral("saida.txt"));
    const QString aviso = QStringLiteral("A filial \"%1\" tem o CNPJ 99888777000162, de raiz diferente da matriz "
                                         "(11222333000181).").arg(outra);
    const TChamada pergunta{QStringLiteral("pergunta"),
                            QStringLiteral("Atenção:\n\n- ") + aviso + QStringLiteral("\n\nDeseja continuar a unificação?"),
                            false};
    // No: nothing is written, nothing else is said.
    const QStringList antes = c.ArquivosDaPasta();
    c.Dialogos.Respostas.push_back(false);
    c.Escolhe("BitBtn1", saida);
    QCOMPARE(c.ArquivosDaPasta(), antes);
    QVERIFY(!AmpulhetaLigada());
    QVERIFY(!c.Controle<QProgressBar>("BarraProgresso")->isVisible());
    // Yes: the file is written and the report lists the warning.
    c.Dialogos.Respostas.push_back(true);
    c.Escolhe("BitBtn1", saida);
    QVERIFY(LeBytes(saida).startsWith("|0000|006|"));
    CONFERE_CHAMADAS(c, Abrir(QString()), Abrir(matriz), Abrir(outra), pergunta, Abrir(saida), pergunta,
                     Info(MsgConcluida, true));
    QCOMPARE(c.Dialogos.Relatorios.size(), std::size_t{1});
    QVERIFY(c.Dialogos.Relatorios.front().contains(QStringLiteral("Avisos:\n  - ") + aviso));
}

void TTestesJanela::caixaRealMostraORelatorioESalva() {
    TDialogosQt dialogos;
    QWidget dono;
    dono.show();
    const QString relatorio = QStringLiteral("Relatório da unificação\n\nArquivo 1 (matriz): são-joão.txt\n");
    bool visto = false;
    QString texto;
    QString detalhes;
    bool temSalvar = false;
    AoAbrir<QMessageBox>(visto, [&](QMessageBox* m) {
        texto = m->text();
        detalhes = m->detailedText();
        auto* salvar = m->findChild<QPushButton*>(QStringLiteral("BtnSalvarRelatorio"));
        temSalvar = salvar && salvar->text() == QStringLiteral("Salvar relatório...");
        m->button(QMessageBox::Ok)->click();
    });
    dialogos.InformaComRelatorio(&dono, MsgConcluida, relatorio);
    QVERIFY(visto);
    QCOMPARE(texto, MsgConcluida);
    QCOMPARE(detalhes, relatorio);
    QVERIFY(temSalvar);
    // What the save button writes: the report as UTF-8 text.
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("relatório.txt"));
    QVERIFY(GravaRelatorio(arquivo, relatorio));
    QCOMPARE(LeBytes(arquivo), relatorio.toUtf8());
    QVERIFY(!GravaRelatorio(pasta.filePath(QStringLiteral("nao-existe/r.txt")), relatorio));
}

int main(int argc, char** argv) {
    // Runs without a display unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacao(argc, argv);
    TTestesJanela testes;
    return QTest::qExec(&testes, argc, argv);
}

#include "test_janela.moc"
