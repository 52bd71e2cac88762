/*
 * Builds and runs the main window, which joins a head-office SPED file with chosen branch files
 * into one output file. The controls are placed by hand at fixed coordinates, and every button
 * click and every drop goes through TrataEvento, which turns any exception into an error box. One
 * TAbrirArquivo serves the head office, branch and output dialogs, so each opens where the
 * previous choice was made. A run hands local-encoded paths to TUnificacaoEmSegundoPlano, whose
 * callbacks feed the progress bar and ask about warnings, while guard objects hold the busy cursor
 * and the running state until it returns. Closing during a run cancels it, and the window closes
 * once the run has ended.
 */
#include "app/gui/uFrmVaranex.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QListWidget>
#include <QLocale>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QUrl>
#include <string>
#include <vector>

#include "app/gui/uJanelaRelatorio.h"
#include "app/gui/uUnificacaoEmSegundoPlano.h"
#include "consolidation/entrada.h"
#include "util/erros.h"
#include "util/itens_linha.h"

namespace {
// The dark red of the title, of the stripe under the banner and of the front sheet of the logo.
const QColor CorGrena(0x80, 0x00, 0x00);

// Paths go to the library in the file system's own encoding.
std::string CaminhoLocal(const QString& VfCaminho) { return QFile::encodeName(VfCaminho).toStdString(); }

// Removes blanks and control characters from both ends, as the path checks compare texts.
QString Apara(const QString& VfTexto) {
    // Code points up to 0x20 count as blanks, so "  a.txt\r\n" comes back as "a.txt", and an
    // all-blank text comes back empty.
    qsizetype inicio = 0;
    qsizetype fim = VfTexto.size();
    while (inicio < fim && VfTexto[inicio].unicode() <= ' ') ++inicio;
    while (fim > inicio && VfTexto[fim - 1].unicode() <= ' ') --fim;
    return VfTexto.mid(inicio, fim - inicio);
}

// Checked before setFocus after a message, so focus only moves to a control that could take it.
bool PodeReceberFoco(const QWidget* VfControle) {
    return VfControle->isVisible() && VfControle->isEnabled() && VfControle->focusPolicy() != Qt::NoFocus;
}

// The hourglass (with the arrow: the window still answers, Cancel among the rest) while a consolidation
// runs; the plain arrow comes back however the run ends.
class TCursorAmpulheta {
public:
    // BusyCursor keeps the arrow beside the hourglass; Qt stacks override cursors, so the
    // destructor pops exactly this one.
    TCursorAmpulheta() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~TCursorAmpulheta() { QApplication::restoreOverrideCursor(); }
    TCursorAmpulheta(const TCursorAmpulheta&) = delete;
    TCursorAmpulheta& operator=(const TCursorAmpulheta&) = delete;
};

// The arrow for the time of a question asked while the hourglass is on.
class TCursorNormal {
public:
    // Pushed on top of the hourglass and popped when the question returns, which puts the
    // hourglass back in place.
    TCursorNormal() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~TCursorNormal() { QApplication::restoreOverrideCursor(); }
    TCursorNormal(const TCursorNormal&) = delete;
    TCursorNormal& operator=(const TCursorNormal&) = delete;
};

// The window in its running state for the time of one run, back to its normal state however it ends.
class TEmExecucao {
public:
    // Calls the callback with true at once and with false in the destructor, so an exception
    // thrown out of the run still restores the window.
    explicit TEmExecucao(std::function<void(bool)> VfDefine) : MDefine(std::move(VfDefine)) { MDefine(true); }
    ~TEmExecucao() { MDefine(false); }
    TEmExecucao(const TEmExecucao&) = delete;
    TEmExecucao& operator=(const TEmExecucao&) = delete;

private:
    std::function<void(bool)> MDefine;
};

// The local files among what is dragged, in the order given; empty when anything else comes with them.
QStringList ArquivosArrastados(const QMimeData* VfDados) {
    // No data or no URLs, as with dragged plain text, gives an empty list, which the event filter
    // treats as a refusal.
    if (!VfDados || !VfDados->hasUrls()) return {};
    QStringList arquivos;
    for (const QUrl& url : VfDados->urls()) {
        // One non-local URL or one folder refuses the whole drag, rather than leaving out only
        // that entry.
        if (!url.isLocalFile()) return {};
        const QString caminho = url.toLocalFile();
        if (QFileInfo(caminho).isDir()) return {};
        arquivos << caminho;
    }
    return arquivos;
}

// Brazilian digit grouping: 1234567 becomes "1.234.567".
QString Milhares(long VfNumero) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(static_cast<qlonglong>(VfNumero)); }

// Each control gets its member's name as object name and a fixed rectangle; the window has no
// layout, so these rectangles are its layout.
QLabel* NovoRotulo(QWidget* VfPai, const char* VfNome, const QString& VfTexto, const QRect& VfPosicao) {
    auto* rotulo = new QLabel(VfTexto, VfPai);
    rotulo->setObjectName(QString::fromLatin1(VfNome));
    rotulo->setGeometry(VfPosicao);
    return rotulo;
}

// Bold, wrapped and vertically centred; used for the three step labels to the right of the groups.
QLabel* NovoRotuloNegrito(QWidget* VfPai, const char* VfNome, const QString& VfTexto, const QRect& VfPosicao) {
    QLabel* rotulo = NovoRotulo(VfPai, VfNome, VfTexto, VfPosicao);
    QFont fonte = rotulo->font();
    fonte.setBold(true);
    rotulo->setFont(fonte);
    rotulo->setWordWrap(true);
    rotulo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return rotulo;
}

QPushButton* NovoBotao(QWidget* VfPai, const char* VfNome, const QString& VfTexto, const QRect& VfPosicao) {
    auto* botao = new QPushButton(VfTexto, VfPai);
    botao->setObjectName(QString::fromLatin1(VfNome));
    botao->setGeometry(VfPosicao);
    return botao;
}
}  // namespace

// Every length is a fraction of the side, so the same shape comes out at 64 pixels for the window
// icon and at 72 for the banner.
QPixmap DesenhaLogotipo(int VfLado) {
    QPixmap imagem(VfLado, VfLado);
    imagem.fill(Qt::transparent);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal l = VfLado;
    // Three sheets fanned out, merging into one: the branch files becoming the consolidated file.
    const QColor cores[] = {QColor(0xC8, 0x9B, 0x9B), QColor(0xA8, 0x5A, 0x5A), CorGrena};
    // Each sheet turns about the same point, a little below the centre, by -18, 0 and +18 degrees,
    // lightest first, so the dark red one is painted on top.
    for (int i = 0; i < 3; ++i) {
        p.save();
        p.translate(l * 0.5, l * 0.55);
        p.rotate(-18.0 + 18.0 * i);
        const QRectF folha(-l * 0.22, -l * 0.36, l * 0.44, l * 0.62);
        QPainterPath caminho;
        caminho.addRoundedRect(folha, l * 0.04, l * 0.04);
        p.fillPath(caminho, cores[i]);
        // The white outline is at least one pixel wide: l/40 gives 1.6 at a side of 64 and 1.8 at
        // 72.
        p.setPen(QPen(Qt::white, qMax<qreal>(1.0, l / 40.0)));
        p.drawPath(caminho);
        // Only the top sheet gets four white lines, at 0.12, 0.22, 0.32 and 0.42 of the side below
        // its top edge, inset by 0.07 of the side at each end.
        if (i == 2) {
            for (int linha = 0; linha < 4; ++linha) {
                const qreal y = folha.top() + l * (0.12 + 0.1 * linha);
                p.drawLine(QPointF(folha.left() + l * 0.07, y), QPointF(folha.right() - l * 0.07, y));
            }
        }
        // Undoes this sheet's translation and rotation, so the next sheet starts from the
        // unrotated painter.
        p.restore();
    }
    return imagem;
}

// With CustomizeWindowHint only the listed buttons appear (minimize and close, no maximize), and
// together with setFixedSize the window cannot be resized.
TFrmVaranexSPED::TFrmVaranexSPED(IDialogosVaranex& VfDialogos, QWidget* VfPai)
    : QWidget(VfPai, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      MDialogos(VfDialogos),
      Abrir(VfDialogos, this) {
    setObjectName(QStringLiteral("FrmVaranexSPED"));
    setWindowTitle(QStringLiteral("Lumarq / Varanex SPED PIS/COFINS - "));
    QFont fonte(QStringLiteral("Tahoma"), 8);
    fonte.setStyleHint(QFont::SansSerif);
    setFont(fonte);
    setFixedSize(788, 438);
    setWindowIcon(QIcon(DesenhaLogotipo(64)));
    MontaControles();

    // Every handler runs inside TrataEvento, so an exception from a click ends as an error box
    // instead of leaving the event loop.
    connect(BtnMatriz, &QPushButton::clicked, this, [this] { TrataEvento([this] { BtnMatrizClick(); }); });
    connect(BtnFilial, &QPushButton::clicked, this, [this] { TrataEvento([this] { BtnFilialClick(); }); });
    connect(BtnLimpar, &QPushButton::clicked, this, [this] { TrataEvento([this] { BtnLimparClick(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { TrataEvento([this] { BitBtn1Click(); }); });
    connect(BtnRemover, &QPushButton::clicked, this, [this] { TrataEvento([this] { BtnRemoverClick(); }); });
    connect(BtnSubir, &QPushButton::clicked, this, [this] { TrataEvento([this] { BtnSubirClick(); }); });
    connect(BtnDescer, &QPushButton::clicked, this, [this] { TrataEvento([this] { BtnDescerClick(); }); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { TrataEvento([this] { BtnCancelarClick(); }); });
    connect(BtnRelatorio, &QPushButton::clicked, this, [this] { TrataEvento([this] { BtnRelatorioClick(); }); });

    // Created once as a child of the window; each completed run hands it the new report.
    JanelaRelatorio = new TJanelaRelatorio(MDialogos, this);
    // The first callback receives progress, and the second receives the warnings found in the
    // inputs and returns whether the run goes on.
    MUnificacao = std::make_unique<TUnificacaoEmSegundoPlano>(
        this,
        [this](const TProgresso& p) {
            BarraProgresso->setRange(0, p.Total());
            // A file loaded is named without its folder.
            const QString etapa = p.EtapasFeitas == 0 ? QFileInfo(QFile::decodeName(p.Etapa.c_str())).fileName()
                                                      : QString::fromStdString(p.Etapa);
            // The bar's text is the percentage followed by the step, for example "40% -
            // filial2.txt".
            BarraProgresso->setFormat(QStringLiteral("%p% - %1").arg(etapa));
            BarraProgresso->setValue(p.Feito());
        },
        [this](const std::vector<std::string>& avisos) {
            // Each warning goes on its own line under "Atenção:", and the text ends with the
            // question; answering No makes the callback return false.
            QString mensagem = QStringLiteral("Atenção:\n");
            for (const auto& a : avisos) mensagem += QStringLiteral("\n- ") + QString::fromStdString(a);
            mensagem += QStringLiteral("\n\nDeseja continuar a unificação?");
            // The run holds the hourglass, and the arrow shows only while the question waits.
            TCursorNormal seta;
            return MDialogos.PerguntaSimNao(this, mensagem);
        });
}

TFrmVaranexSPED::~TFrmVaranexSPED() = default;

// Creates every control inside the 788 by 438 window; the constructor connects the buttons only
// after this call, since it sets the pointers.
void TFrmVaranexSPED::MontaControles() {
    // Banner.
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 788, 86);
    Panel1->setAutoFillBackground(true);
    QPalette paletaBanner = Panel1->palette();
    // The banner takes the Base colour, the background of text fields, so it stands apart from the
    // window's own colour.
    paletaBanner.setColor(QPalette::Window, paletaBanner.color(QPalette::Base));
    Panel1->setPalette(paletaBanner);

    Image8 = new QLabel(Panel1);
    Image8->setObjectName(QStringLiteral("Image8"));
    Image8->setGeometry(12, 7, 72, 72);
    Image8->setPixmap(DesenhaLogotipo(72));
    Image8->setCursor(Qt::PointingHandCursor);
    Image8->setToolTip(QStringLiteral("Varanex SPED PIS/COFINS: unificação dos arquivos da matriz e das filiais"));

    Label8 = NovoRotulo(Panel1, "Label8", QStringLiteral("Sistema de unificação de arquivos SPED PIS/COFINS"),
                        QRect(100, 12, 560, 20));
    QFont fonteTitulo = Label8->font();
    fonteTitulo.setBold(true);
    fonteTitulo.setPointSize(11);
    Label8->setFont(fonteTitulo);
    QPalette paletaTitulo = Label8->palette();
    paletaTitulo.setColor(QPalette::WindowText, CorGrena);
    Label8->setPalette(paletaTitulo);

    Label9 = NovoRotulo(Panel1, "Label9",
                        QStringLiteral("O Sistema unifica os dados da Matriz com suas diversas filiais gerando um "
                                       "arquivo consolidado obrigatório pela Receita Federal."),
                        QRect(100, 34, 520, 30));
    Label9->setWordWrap(true);
    Label9->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Label7 = NovoRotulo(Panel1, "Label7",
                        QStringLiteral("Os arquivos informados não são alterados: o resultado é gravado no arquivo "
                                       "escolhido no 3º passo."),
                        QRect(100, 64, 600, 16));
    QPalette paletaAviso = Label7->palette();
    paletaAviso.setColor(QPalette::WindowText, QColor(0x55, 0x55, 0x55));
    Label7->setPalette(paletaAviso);

    // Stripe.
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(0, 86, 788, 9);
    Panel2->setAutoFillBackground(true);
    QPalette paletaFaixa = Panel2->palette();
    paletaFaixa.setColor(QPalette::Window, CorGrena);
    Panel2->setPalette(paletaFaixa);

    QStyle* estilo = style();

    // Step 1: the head office.
    GroupBox1 = new QGroupBox(QStringLiteral("Matriz"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 103, 452, 84);
    Label1 = NovoRotulo(GroupBox1, "Label1", QStringLiteral("SPED Matriz:"), QRect(10, 24, 76, 21));
    EdtMatriz = new QLineEdit(GroupBox1);
    EdtMatriz->setObjectName(QStringLiteral("EdtMatriz"));
    EdtMatriz->setGeometry(88, 24, 304, 21);
    BtnMatriz = NovoBotao(GroupBox1, "BtnMatriz", QStringLiteral("..."), QRect(396, 23, 46, 23));
    Label2 = NovoRotulo(GroupBox1, "Label2", QStringLiteral("Empresa:"), QRect(10, 52, 76, 21));
    EdtEmpresa = new QLineEdit(GroupBox1);
    EdtEmpresa->setObjectName(QStringLiteral("EdtEmpresa"));
    EdtEmpresa->setGeometry(88, 52, 354, 21);
    EdtEmpresa->setReadOnly(true);
    QPalette paletaEmpresa = EdtEmpresa->palette();
    // The read-only company field takes tooltip colours, so it reads as a display rather than an
    // input.
    paletaEmpresa.setColor(QPalette::Base, paletaEmpresa.color(QPalette::ToolTipBase));
    paletaEmpresa.setColor(QPalette::Text, paletaEmpresa.color(QPalette::ToolTipText));
    EdtEmpresa->setPalette(paletaEmpresa);

    // Step 2: the branches.
    GroupBox2 = new QGroupBox(QStringLiteral("Filiais"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(8, 193, 452, 190);
    Label3 = NovoRotulo(GroupBox2, "Label3", QStringLiteral("SPED Filial:"), QRect(10, 24, 76, 21));
    CheckFiliais = new QListWidget(GroupBox2);
    CheckFiliais->setObjectName(QStringLiteral("CheckFiliais"));
    CheckFiliais->setGeometry(88, 24, 304, 154);
    // Extended selection lets Shift and Ctrl pick several branches for removal; moving up and down
    // works on the current row only.
    CheckFiliais->setSelectionMode(QAbstractItemView::ExtendedSelection);
    CheckFiliais->setToolTip(QStringLiteral("Arraste arquivos para cá para incluí-los; Delete remove os selecionados"));
    CheckFiliais->setAcceptDrops(true);
    // A scroll area gets mouse and drop events on its viewport, so both the list and its viewport
    // accept drops and are filtered; key presses reach the list itself.
    CheckFiliais->viewport()->setAcceptDrops(true);
    CheckFiliais->installEventFilter(this);
    CheckFiliais->viewport()->installEventFilter(this);
    // The head office's field is filtered as well, so a file dropped on it is loaded as the head
    // office.
    EdtMatriz->setAcceptDrops(true);
    EdtMatriz->installEventFilter(this);
    BtnRemover = NovoBotao(GroupBox2, "BtnRemover", QString(), QRect(396, 24, 46, 23));
    BtnRemover->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    BtnRemover->setToolTip(QStringLiteral("Remover da lista as filiais selecionadas (Delete)"));
    BtnRemover->setAccessibleName(QStringLiteral("Remover"));
    BtnSubir = NovoBotao(GroupBox2, "BtnSubir", QString(), QRect(396, 52, 46, 23));
    BtnSubir->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    BtnSubir->setToolTip(QStringLiteral("Subir a filial selecionada"));
    BtnSubir->setAccessibleName(QStringLiteral("Subir"));
    BtnDescer = NovoBotao(GroupBox2, "BtnDescer", QString(), QRect(396, 80, 46, 23));
    BtnDescer->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    BtnDescer->setToolTip(QStringLiteral("Descer a filial selecionada"));
    BtnDescer->setAccessibleName(QStringLiteral("Descer"));
    BtnFilial = NovoBotao(GroupBox2, "BtnFilial", QStringLiteral("..."), QRect(396, 155, 46, 23));
    BtnFilial->setToolTip(QStringLiteral("Incluir arquivos de filiais (vários de uma vez)"));

    // Step 3 and the buttons at the bottom.
    BtnLimpar = NovoBotao(this, "BtnLimpar", QStringLiteral("Limpar Campos"), QRect(8, 395, 140, 34));
    BtnLimpar->setIcon(estilo->standardIcon(QStyle::SP_DialogResetButton));
    BtnRelatorio = NovoBotao(this, "BtnRelatorio", QStringLiteral("Relatório..."), QRect(154, 395, 120, 34));
    BtnRelatorio->setIcon(estilo->standardIcon(QStyle::SP_FileDialogDetailedView));
    BtnRelatorio->setToolTip(QStringLiteral("Mostra de novo o relatório da última unificação"));
    // Enabled only after a run completes; DefineEmExecucao restores it from MTemRelatorio.
    BtnRelatorio->setEnabled(false);
    BitBtn1 = NovoBotao(this, "BitBtn1", QStringLiteral("Unificar Arquivo SPED"), QRect(280, 395, 180, 34));
    BitBtn1->setIcon(estilo->standardIcon(QStyle::SP_DialogSaveButton));
    const QIcon iconeAbrir = estilo->standardIcon(QStyle::SP_DirOpenIcon);
    for (QPushButton* botao : {BtnMatriz, BtnFilial}) {
        botao->setIcon(iconeAbrir);
        botao->setIconSize(QSize(12, 12));
    }

    Label4 = NovoRotuloNegrito(this, "Label4", QStringLiteral("<- 1º Passo: informe o arquivo SPED da matriz."),
                               QRect(470, 130, 310, 30));
    Label5 = NovoRotuloNegrito(this, "Label5",
                               QStringLiteral("<- 2º Passo: informe o(s) arquivo(s) SPED da(s) Filiais (marcados)."),
                               QRect(470, 273, 310, 30));
    Label6 = NovoRotuloNegrito(this, "Label6", QStringLiteral("<- 3º Passo: Unifique o Arquivo"),
                               QRect(470, 397, 310, 30));

    // Between the second step's label and the progress bar: the option of the run.
    ChkConverterUtf8 = new QCheckBox(QStringLiteral("Converter texto UTF-8 para ISO-8859-1"), this);
    ChkConverterUtf8->setObjectName(QStringLiteral("ChkConverterUtf8"));
    ChkConverterUtf8->setGeometry(470, 312, 310, 24);
    ChkConverterUtf8->setToolTip(QStringLiteral(
        "Grava em ISO-8859-1, como o validador da Receita espera, o texto dos arquivos que estão em UTF-8"));
    BarraProgresso = new QProgressBar(this);
    BarraProgresso->setObjectName(QStringLiteral("BarraProgresso"));
    BarraProgresso->setGeometry(470, 350, 220, 24);
    BarraProgresso->setTextVisible(true);
    // The bar and Cancel appear only during a run; DefineEmExecucao shows and hides them.
    BarraProgresso->hide();
    BtnCancelar = NovoBotao(this, "BtnCancelar", QStringLiteral("Cancelar"), QRect(696, 348, 84, 28));
    BtnCancelar->setIcon(estilo->standardIcon(QStyle::SP_DialogCancelButton));
    BtnCancelar->setToolTip(QStringLiteral("Interrompe a unificação; nenhum arquivo é gravado"));
    BtnCancelar->hide();

    // Tab follows the steps: the head office, the branches and their buttons, then the bottom
    // buttons, the option and Unify, with Cancel last.
    setTabOrder(EdtMatriz, BtnMatriz);
    setTabOrder(BtnMatriz, CheckFiliais);
    setTabOrder(CheckFiliais, BtnRemover);
    setTabOrder(BtnRemover, BtnSubir);
    setTabOrder(BtnSubir, BtnDescer);
    setTabOrder(BtnDescer, BtnFilial);
    setTabOrder(BtnFilial, BtnLimpar);
    setTabOrder(BtnLimpar, BtnRelatorio);
    setTabOrder(BtnRelatorio, ChkConverterUtf8);
    setTabOrder(ChkConverterUtf8, BitBtn1);
    setTabOrder(BitBtn1, BtnCancelar);
}

// frameGeometry includes the title bar and borders, so the whole window, not just its contents, is
// centred on the screen area left free by task bars.
void TFrmVaranexSPED::Centraliza() {
    const QScreen* tela = screen();
    // A window not yet placed may have no screen of its own; the primary screen is used then, and
    // with neither the window is not moved.
    if (!tela) tela = QGuiApplication::primaryScreen();
    if (!tela) return;
    QRect moldura = frameGeometry();
    moldura.moveCenter(tela->availableGeometry().center());
    move(moldura.topLeft());
}

void TFrmVaranexSPED::showEvent(QShowEvent* VfEvento) {
    QWidget::showEvent(VfEvento);
    // Centred on the first show only; later shows keep wherever the user moved the window.
    if (!MCentralizada) {
        MCentralizada = true;
        Centraliza();
    }
}

// std::exception texts are read as UTF-8, and anything else thrown gets a fixed message; either
// way, the rest of the handler is skipped and a modal error box follows.
void TFrmVaranexSPED::TrataEvento(const std::function<void()>& VfEvento) {
    try {
        VfEvento();
    } catch (const std::exception& e) {
        MDialogos.MostraErro(this, QString::fromUtf8(e.what()));
    } catch (...) {
        MDialogos.MostraErro(this, QStringLiteral("Erro inesperado."));
    }
}

// Loads the whole file through the consolidation library and splits its first line into fields;
// field 8 is shown as the company name. A first line without that field throws EVaranex, which the
// caller's TrataEvento shows.
QString TFrmVaranexSPED::LeNomeEmpresa(const QString& VfCaminho) {
    const TArquivoEntrada arquivo = CarregaArquivo(CaminhoLocal(VfCaminho));
    // An empty file gives an empty line to split, so Linha(0) is never asked for a line that is
    // not there.
    const TItensLinha itens(arquivo.QuantidadeLinhas() == 0 ? std::string_view{} : arquivo.Linha(0));
    if (!itens.Existe(8)) throw EVaranex("Arquivo Inválido.");
    return QString::fromStdString(TextoParaExibicao(itens[8]));
}

// The path is written before the file is read, so a file that fails keeps its path in the field,
// the company field keeps its previous text, and the error goes to the caller.
void TFrmVaranexSPED::DefineMatriz(const QString& VfCaminho) {
    EdtMatriz->setText(VfCaminho);
    EdtEmpresa->setText(LeNomeEmpresa(EdtMatriz->text()));
}

void TFrmVaranexSPED::BtnMatrizClick() {
    // A cancelled dialog leaves both fields as they were.
    if (!Abrir.Execute()) return;
    DefineMatriz(Abrir.FileName());
}

void TFrmVaranexSPED::BtnFilialClick() { AdicionaFiliais(Abrir.ExecuteVarios()); }

// Each path is compared with the head office (both trimmed) and with every listed branch (exact
// text), and is appended otherwise. Each kind of duplicate is reported once after the loop,
// however many files hit it, and the other files are still added.
void TFrmVaranexSPED::AdicionaFiliais(const QStringList& VfArquivos) {
    bool naMatriz = false;
    bool nasFiliais = false;
    for (const QString& arquivo : VfArquivos) {
        if (Apara(arquivo) == Apara(EdtMatriz->text())) {
            naMatriz = true;
            continue;
        }
        bool repetido = false;
        // Linear scan that stops at the first branch with equal text.
        for (int i = 0; i < CheckFiliais->count() && !repetido; ++i) repetido = CheckFiliais->item(i)->text() == arquivo;
        if (repetido) {
            nasFiliais = true;
            continue;
        }
        auto* item = new QListWidgetItem(arquivo, CheckFiliais);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // New branches enter checked, so they take part in the next run unless unchecked.
        item->setCheckState(Qt::Checked);
    }
    if (naMatriz) MDialogos.Informa(this, QStringLiteral("Arquivo SPED já incluído na matriz."));
    if (nasFiliais) MDialogos.Informa(this, QStringLiteral("Arquivo SPED já incluído nas filiais."));
}

void TFrmVaranexSPED::BtnRemoverClick() {
    // From the last row up, so that the rows still to go keep their numbers.
    for (int i = CheckFiliais->count() - 1; i >= 0; --i)
        if (CheckFiliais->item(i)->isSelected()) delete CheckFiliais->takeItem(i);
}

// Moves the current row by the offset; no current row, or a target outside the list, does nothing.
// For example, row 0 with -1 gives target -1 and returns.
void TFrmVaranexSPED::MoveFilial(int VfDeslocamento) {
    const int linha = CheckFiliais->currentRow();
    const int destino = linha + VfDeslocamento;
    if (linha < 0 || destino < 0 || destino >= CheckFiliais->count()) return;
    QListWidgetItem* item = CheckFiliais->takeItem(linha);
    CheckFiliais->insertItem(destino, item);
    // Clearing the selection and setting the current row leaves only the moved branch selected and
    // current, so another click moves it again.
    CheckFiliais->clearSelection();
    CheckFiliais->setCurrentRow(destino);
}

void TFrmVaranexSPED::BtnSubirClick() { MoveFilial(-1); }
void TFrmVaranexSPED::BtnDescerClick() { MoveFilial(+1); }
// Only asks the running task to stop; the window returns to normal when Executa returns inside
// UnificaArquivos.
void TFrmVaranexSPED::BtnCancelarClick() { MUnificacao->Cancela(); }

void TFrmVaranexSPED::BtnRelatorioClick() {
    JanelaRelatorio->show();
    JanelaRelatorio->raise();
    JanelaRelatorio->activateWindow();
}

// Handles drags, drops and Delete for the branch list and its viewport, and drags and drops for
// the head office's field; other objects and events go to the base class.
bool TFrmVaranexSPED::eventFilter(QObject* VfObjeto, QEvent* VfEvento) {
    const bool naLista = VfObjeto == CheckFiliais->viewport() || VfObjeto == CheckFiliais;
    const bool naMatriz = VfObjeto == EdtMatriz;
    if (!naLista && !naMatriz) return QWidget::eventFilter(VfObjeto, VfEvento);
    switch (VfEvento->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // DragEnter and DragMove events both derive from QDropEvent, so one cast serves both.
            auto* e = static_cast<QDropEvent*>(VfEvento);
            const QStringList arquivos = ArquivosArrastados(e->mimeData());
            // The head office's field takes one file; the list any number.
            if (arquivos.isEmpty() || (naMatriz && arquivos.size() != 1)) return naLista;
            e->setDropAction(Qt::CopyAction);
            e->accept();
            return true;
        }
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(VfEvento);
            const QStringList arquivos = ArquivosArrastados(e->mimeData());
            // A refused drop is swallowed on the list, so the list's own handling never sees it,
            // while on the head office's field it goes on to the field.
            if (arquivos.isEmpty() || (naMatriz && arquivos.size() != 1)) return naLista;
            e->setDropAction(Qt::CopyAction);
            e->accept();
            // The drop runs through TrataEvento as a click does, so an invalid head-office file
            // ends as an error box; the lambdas capture the local list by reference, and it
            // outlives the call.
            if (naMatriz) TrataEvento([&] { DefineMatriz(arquivos.front()); });
            else TrataEvento([&] { AdicionaFiliais(arquivos); });
            return true;
        }
        case QEvent::KeyPress:
            // Delete removes the selected rows as BtnRemover does; other keys go on to the list.
            if (VfObjeto == CheckFiliais && static_cast<QKeyEvent*>(VfEvento)->key() == Qt::Key_Delete) {
                TrataEvento([this] { BtnRemoverClick(); });
                return true;
            }
            break;
        default:
            break;
    }
    return QWidget::eventFilter(VfObjeto, VfEvento);
}

// During a run, the close is refused and the run cancelled; UnificaArquivos sees MFecharAoTerminar
// when Executa returns and calls close() again, which then goes through. The report window closes
// with the main one.
void TFrmVaranexSPED::closeEvent(QCloseEvent* VfEvento) {
    if (MUnificacao && MUnificacao->EmAndamento()) {
        MFecharAoTerminar = true;
        MUnificacao->Cancela();
        VfEvento->ignore();
        return;
    }
    JanelaRelatorio->close();
    QWidget::closeEvent(VfEvento);
}

// Switches between running and normal: the groups, bottom buttons and option are disabled and the
// bar and Cancel shown, or the reverse.
void TFrmVaranexSPED::DefineEmExecucao(bool VfEmExecucao) {
    for (QWidget* w : std::initializer_list<QWidget*>{GroupBox1, GroupBox2, BtnLimpar, BtnRelatorio, ChkConverterUtf8, BitBtn1})
        w->setEnabled(!VfEmExecucao);
    // The loop has just enabled BtnRelatorio; it goes back to disabled unless some run has already
    // produced a report.
    if (!VfEmExecucao) BtnRelatorio->setEnabled(MTemRelatorio);
    // Reset at the start, so the bar does not show where the previous run ended.
    if (VfEmExecucao) BarraProgresso->reset();
    BarraProgresso->setVisible(VfEmExecucao);
    BtnCancelar->setVisible(VfEmExecucao);
    BtnCancelar->setEnabled(VfEmExecucao);
    // Keyboard focus goes to the only control left to use while the run goes on.
    if (VfEmExecucao) BtnCancelar->setFocus();
}

// Clears the inputs only; the remembered dialog name, the option and the last report stay.
void TFrmVaranexSPED::BtnLimparClick() {
    EdtEmpresa->clear();
    EdtMatriz->clear();
    CheckFiliais->clear();
}

void TFrmVaranexSPED::BitBtn1Click() { UnificaArquivos(); }

// The head office comes first, then the checked branches in list order; unchecked rows are left
// out. UnificaArquivos takes the first entry as the head office.
QStringList TFrmVaranexSPED::ListaArquivos() const {
    QStringList arquivos{EdtMatriz->text()};
    for (int i = 0; i < CheckFiliais->count(); ++i)
        if (CheckFiliais->item(i)->checkState() == Qt::Checked) arquivos.append(CheckFiliais->item(i)->text());
    return arquivos;
}

// Asks for the output file through the same dialog as the inputs before checking them, so
// cancelling that dialog ends the click with no message.
void TFrmVaranexSPED::UnificaArquivos() {
    if (!Abrir.Execute()) return;
    const QString saida = Abrir.FileName();
    if (Apara(EdtMatriz->text()).isEmpty()) {
        MDialogos.Informa(this, QStringLiteral("Informe o arquivo SPED da matriz."));
        if (PodeReceberFoco(EdtMatriz)) EdtMatriz->setFocus();
        return;
    }
    // The question comes only when the list is empty; a list whose rows are all unchecked runs
    // with the head office alone, without asking.
    if (CheckFiliais->count() == 0 &&
        !MDialogos.PerguntaSimNao(
            this, QStringLiteral("Não foi informado nenhum arquivo SPED de filiais. Deseja continuar?"))) {
        if (PodeReceberFoco(BtnFilial)) BtnFilial->setFocus();
        return;
    }
    std::vector<std::string> arquivos;
    // Paths go to the library in the local encoding, head office first.
    for (const QString& caminho : ListaArquivos()) arquivos.push_back(CaminhoLocal(caminho));

    // Reads, assembles and writes through a temporary file renamed over the target only when complete, on
    // a thread of its own: a failure or a Cancel leaves any existing file untouched, and an output that is
    // one of the inputs is refused.
    TResultadoUnificacao resultado;
    {
        TCursorAmpulheta ampulheta;
        {
            // The inner scope ends before the summary, so the controls are enabled again when it
            // appears.
            TEmExecucao emExecucao([this](bool VfSim) { DefineEmExecucao(VfSim); });
            TOpcoesUnificacao opcoes;
            opcoes.ConverteUtf8 = ChkConverterUtf8->isChecked();
            // Returns when the run ends; Cancel and a close of the window reach the window during
            // the call, which is what BtnCancelarClick and closeEvent rely on.
            resultado = MUnificacao->Executa(arquivos.front(), arquivos, CaminhoLocal(saida), opcoes);
        }
        // The summary is skipped when the window is to close after the run; the counts use
        // Brazilian grouping, and zero warnings reads "nenhum".
        if (resultado.Fim == TFimUnificacao::Concluida && !MFecharAoTerminar) {
            const TRelatorioUnificacao& relatorio = *resultado.Relatorio;
            const std::size_t avisos = relatorio.Avisos().size();
            MDialogos.Informa(this, QStringLiteral("Unificação Concluida.\n\nArquivo gravado: %1\nLinhas: %2\nAvisos: %3")
                                        .arg(saida, Milhares(relatorio.LinhasSaida()),
                                             avisos == 0 ? QStringLiteral("nenhum") : Milhares(static_cast<long>(avisos))));
        }
    }
    // A close asked for during the run is carried out now, whatever the outcome.
    if (MFecharAoTerminar) {
        close();
        return;
    }
    switch (resultado.Fim) {
        case TFimUnificacao::Concluida:
            MTemRelatorio = true;
            BtnRelatorio->setEnabled(true);
            // The report window gets the new report, and BtnRelatorio stays enabled from now on.
            JanelaRelatorio->MostraRelatorio(*resultado.Relatorio, saida);
            break;
        // The user already answered No to the warnings, so nothing more is shown.
        case TFimUnificacao::AvisosRecusados:
            break;
        case TFimUnificacao::Cancelada:
            MDialogos.Informa(this, resultado.Mensagem);
            break;
        case TFimUnificacao::Falhou: {
            // What the checks of the inputs found often tells why a line could not be read.
            std::string mensagem = resultado.Mensagem.toStdString();
            // Warnings are added only for a read error, and only when the run produced a report
            // that has some.
            if (resultado.ErroDeLeitura && resultado.Relatorio && !resultado.Relatorio->Avisos().empty()) {
                mensagem += "\n\nAvisos sobre os arquivos de entrada:";
                for (const auto& a : resultado.Relatorio->Avisos()) mensagem += "\n- " + a;
            }
            // Thrown out of the click handler, so TrataEvento shows the text in the error box.
            throw EVaranex(mensagem);
        }
    }
}
