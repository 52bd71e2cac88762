/*
 * Turns a consolidation report into an ordered list of titled sections, then renders those same
 * sections twice: as HTML with tinted tables for the window and as indented plain text for copying
 * and saving. MostraRelatorio keeps that plain text and a suggested file name, so Copy and Save
 * always act on the report shown last. Search relies on the text browser's own find, tried once
 * from the cursor and once more from the top. Saving goes through the dialog interface given at
 * construction, which supplies both the file chooser and the error box.
 */
#include "app/gui/uJanelaRelatorio.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <map>
#include <string>

#include "consolidation/uRelatorio.h"
#include "util/erros.h"

namespace {
QString Utf8(const std::string& VfTexto) { return QString::fromStdString(VfTexto); }
// Texts taken from the input files (8-bit) as the screen shows them.
QString DaEntrada(std::string_view VfDado) { return Utf8(TextoParaExibicao(VfDado)); }

QString Data(const std::string& VfData) {
    // Only an eight-character value is split 2/2/4, so "12345678" becomes "12/34/5678"; any other
    // length is shown as read.
    if (VfData.size() != 8) return DaEntrada(VfData);
    return DaEntrada(VfData.substr(0, 2)) + '/' + DaEntrada(VfData.substr(2, 2)) + '/' + DaEntrada(VfData.substr(4));
}

// "total (arquivo 1: n, arquivo 2: m)".
QString PorArquivo(const std::map<int, long>& VfPorArquivo) {
    long total = 0;
    QStringList partes;
    for (const auto& [arquivo, n] : VfPorArquivo) {
        total += n;
        partes << QStringLiteral("arquivo %1: %2").arg(arquivo).arg(n);
    }
    return QStringLiteral("%1 (%2)").arg(total).arg(partes.join(QStringLiteral(", ")));
}

// VfIndice is zero-based: index 0 is labelled head office and any other index a branch, and the
// title shows it one-based. Name, CNPJ and period appear only when the file had a 0000 line.
void SecoesDoArquivo(std::vector<TSecaoRelatorio>& VfSecoes, const TArquivoRelatorio& VfArquivo, std::size_t VfIndice) {
    TSecaoRelatorio s;
    s.Titulo = QStringLiteral("Arquivo %1 (%2): %3")
                   .arg(VfIndice + 1)
                   .arg(VfIndice == 0 ? QStringLiteral("matriz") : QStringLiteral("filial"))
                   .arg(Utf8(VfArquivo.Caminho));
    if (VfArquivo.Tem0000) {
        s.Linhas << QStringLiteral("Empresa: ") + DaEntrada(VfArquivo.Nome)
                 << QStringLiteral("CNPJ: ") + DaEntrada(VfArquivo.Cnpj)
                 << QStringLiteral("Período: %1 a %2").arg(Data(VfArquivo.DtIni), Data(VfArquivo.DtFin));
    }
    // The encoding line is added only when NomeDaCodificacao returns a non-empty name.
    if (const std::string c = NomeDaCodificacao(VfArquivo.Codificacao); !c.empty())
        s.Linhas << QStringLiteral("Codificação: ") + QString::fromUtf8(c);
    QStringList estabelecimentos;
    for (const auto& cnpj : VfArquivo.Estabelecimentos) estabelecimentos << DaEntrada(cnpj);
    s.Linhas << QStringLiteral("Estabelecimentos: ") + (estabelecimentos.isEmpty()
                                                            ? QStringLiteral("nenhum")
                                                            : estabelecimentos.join(QStringLiteral(", ")));
    s.Linhas << QStringLiteral("Linhas: %1").arg(VfArquivo.Linhas);
    QStringList blocos;
    for (const auto& [bloco, n] : VfArquivo.LevadasPorBloco())
        blocos << QStringLiteral("%1 %2").arg(QChar::fromLatin1(bloco)).arg(n);
    s.Linhas << QStringLiteral("Linhas levadas por bloco: ") +
                    (blocos.isEmpty() ? QStringLiteral("nenhuma") : blocos.join(QStringLiteral(", ")));
    // Lines whose code the output rebuilds are summed here into one figure per file, and
    // SecoesDoRelatorio leaves those same codes out of its not-carried list, so no line is counted
    // in both places.
    long refeitas = 0;
    for (const auto& [codigo, n] : VfArquivo.NaoLevadasPorCodigo())
        if (CodigoRefeitoNaSaida(codigo)) refeitas += n;
    if (refeitas > 0)
        s.Linhas << QStringLiteral("Aberturas, encerramentos de bloco e bloco 9 refeitos na saída: %1").arg(refeitas);
    VfSecoes.push_back(std::move(s));
}

// Titles and lines are HTML-escaped because they carry text from the input files. A section with
// no lines gets only its heading; a Nenhum section gets a plain table with less padding and no
// background colour.
QString Html(const std::vector<TSecaoRelatorio>& VfSecoes) {
    QString html = QStringLiteral("<html><body>");
    html += QStringLiteral("<h2>Relatório da unificação</h2>");
    for (const auto& s : VfSecoes) {
        html += QStringLiteral("<h3>") + s.Titulo.toHtmlEscaped() + QStringLiteral("</h3>");
        QString cor;
        if (s.Destaque == TSecaoRelatorio::TDestaque::Aviso) cor = QStringLiteral("#fff1b8");
        if (s.Destaque == TSecaoRelatorio::TDestaque::NaoLevado) cor = QStringLiteral("#fbd5d5");
        if (s.Linhas.isEmpty()) continue;
        html += cor.isEmpty() ? QStringLiteral("<table cellpadding=\"2\" width=\"100%\">")
                              : QStringLiteral("<table cellpadding=\"4\" width=\"100%\" bgcolor=\"%1\">").arg(cor);
        for (const QString& l : s.Linhas)
            html += QStringLiteral("<tr><td>") + l.toHtmlEscaped() + QStringLiteral("</td></tr>");
        html += QStringLiteral("</table>");
    }
    return html + QStringLiteral("</body></html>");
}

// Same sections as the HTML, without highlights: a blank line before each title and two spaces
// before each line.
QString TextoSimples(const std::vector<TSecaoRelatorio>& VfSecoes) {
    QString texto = QStringLiteral("Relatório da unificação\n");
    for (const auto& s : VfSecoes) {
        texto += QStringLiteral("\n") + s.Titulo + QStringLiteral("\n");
        for (const QString& l : s.Linhas) texto += QStringLiteral("  ") + l + QStringLiteral("\n");
    }
    return texto;
}
}  // namespace

// The warnings section always comes first; when there are none it holds a single line and loses
// its highlight. The not-carried parts follow, then one section per file, then the merges and the
// output counts.
std::vector<TSecaoRelatorio> SecoesDoRelatorio(const TRelatorioUnificacao& VfRelatorio) {
    using TDestaque = TSecaoRelatorio::TDestaque;
    std::vector<TSecaoRelatorio> secoes;

    TSecaoRelatorio avisos{QStringLiteral("Avisos"), {}, TDestaque::Aviso};
    for (const auto& a : VfRelatorio.Avisos()) avisos.Linhas << Utf8(a);
    if (avisos.Linhas.isEmpty()) {
        avisos.Linhas << QStringLiteral("Nenhum aviso.");
        avisos.Destaque = TDestaque::Nenhum;
    }
    secoes.push_back(std::move(avisos));

    // What the output does not carry: lines of codes no pass takes, lines dropped, values left out.
    std::map<std::string, std::map<int, long>> naoLevadas;
    const auto& arquivos = VfRelatorio.Arquivos();
    // Grouped by code and then by one-based file number; std::map keeps both levels sorted.
    for (std::size_t i = 0; i < arquivos.size(); ++i)
        for (const auto& [codigo, n] : arquivos[i].NaoLevadasPorCodigo())
            if (!CodigoRefeitoNaSaida(codigo)) naoLevadas[codigo][static_cast<int>(i + 1)] += n;
    TSecaoRelatorio registros{
        QStringLiteral("Linhas não levadas ao arquivo gerado, por registro"), {}, TDestaque::NaoLevado};
    for (const auto& [codigo, porArquivo] : naoLevadas)
        registros.Linhas << (codigo.empty() ? QStringLiteral("(sem código)") : DaEntrada(codigo)) +
                                QStringLiteral(": ") + PorArquivo(porArquivo);
    TSecaoRelatorio descartes{QStringLiteral("Linhas lidas e descartadas (sem o registro a que pertencem)"), {},
                              TDestaque::NaoLevado};
    for (const auto& [codigo, n] : VfRelatorio.Descartes())
        descartes.Linhas << QStringLiteral("%1: %2").arg(Utf8(codigo)).arg(n);
    TSecaoRelatorio valores{
        QStringLiteral("Valores informados que o arquivo gerado não leva"), {}, TDestaque::NaoLevado};
    for (const auto& [campo, porArquivo] : VfRelatorio.ValoresOmitidos())
        valores.Linhas << Utf8(campo) + QStringLiteral(": ") + PorArquivo(porArquivo);
    // When none of the three parts has a line, a single unhighlighted section says everything was
    // carried; otherwise only the non-empty parts are added, always in the order records,
    // discards, values.
    if (registros.Linhas.isEmpty() && descartes.Linhas.isEmpty() && valores.Linhas.isEmpty()) {
        secoes.push_back({QStringLiteral("Não levado ao arquivo gerado"),
                          {QStringLiteral("Todas as linhas e valores informados foram levados.")},
                          TDestaque::Nenhum});
    } else {
        for (TSecaoRelatorio* s : {&registros, &descartes, &valores})
            if (!s->Linhas.isEmpty()) secoes.push_back(std::move(*s));
    }

    // One section per input file, in input order, with the head office first.
    for (std::size_t i = 0; i < arquivos.size(); ++i) SecoesDoArquivo(secoes, arquivos[i], i);

    // The merges section and the output section are added only when they have entries.
    if (!VfRelatorio.Mesclas().empty()) {
        TSecaoRelatorio mesclas{
            QStringLiteral("Registros unidos a outro já lido (repetidos descartados ou valores somados)"),
            {},
            TDestaque::Nenhum};
        for (const auto& [codigo, n] : VfRelatorio.Mesclas())
            mesclas.Linhas << QStringLiteral("%1: %2").arg(Utf8(codigo)).arg(n);
        secoes.push_back(std::move(mesclas));
    }
    if (!VfRelatorio.SaidaPorBloco().empty()) {
        TSecaoRelatorio saida{
            QStringLiteral("Arquivo gerado: %1 linhas").arg(VfRelatorio.LinhasSaida()), {}, TDestaque::Nenhum};
        for (const auto& [bloco, n] : VfRelatorio.SaidaPorBloco())
            saida.Linhas << QStringLiteral("Bloco %1: %2").arg(QChar::fromLatin1(bloco)).arg(n);
        secoes.push_back(std::move(saida));
    }
    return secoes;
}

// Qt::Window makes this a top-level window with its own minimise and maximise buttons; together
// with setModal(false), the main window stays usable while the report is open.
TJanelaRelatorio::TJanelaRelatorio(IDialogosVaranex& VfDialogos, QWidget* VfPai)
    : QDialog(VfPai, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                         Qt::WindowCloseButtonHint),
      MDialogos(VfDialogos) {
    setObjectName(QStringLiteral("JanelaRelatorio"));
    setWindowTitle(QStringLiteral("Relatório da unificação - Varanex SPED"));
    setSizeGripEnabled(true);
    setModal(false);

    Conteudo = new QTextBrowser(this);
    Conteudo->setObjectName(QStringLiteral("ConteudoRelatorio"));
    // With link opening off, clicking a link does not replace the report in the browser.
    Conteudo->setOpenLinks(false);

    auto* rotulo = new QLabel(QStringLiteral("Localizar:"), this);
    EdtLocalizar = new QLineEdit(this);
    EdtLocalizar->setObjectName(QStringLiteral("EdtLocalizar"));
    EdtLocalizar->setPlaceholderText(QStringLiteral("texto a procurar no relatório"));
    rotulo->setBuddy(EdtLocalizar);
    auto* localizar = new QPushButton(QStringLiteral("Próximo"), this);
    localizar->setObjectName(QStringLiteral("BtnLocalizar"));
    LblLocalizar = new QLabel(this);
    LblLocalizar->setObjectName(QStringLiteral("LblLocalizar"));

    auto* salvar = new QPushButton(QStringLiteral("Salvar relatório..."), this);
    salvar->setObjectName(QStringLiteral("BtnSalvarRelatorio"));
    auto* copiar = new QPushButton(QStringLiteral("Copiar"), this);
    copiar->setObjectName(QStringLiteral("BtnCopiarRelatorio"));
    copiar->setToolTip(QStringLiteral("Copia o relatório inteiro para a área de transferência"));
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("BtnFecharRelatorio"));

    auto* busca = new QHBoxLayout;
    busca->addWidget(rotulo);
    busca->addWidget(EdtLocalizar, 1);
    busca->addWidget(localizar);
    busca->addWidget(LblLocalizar);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(salvar);
    botoes->addWidget(copiar);
    botoes->addStretch(1);
    botoes->addWidget(fechar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(busca);
    layout->addWidget(Conteudo, 1);
    layout->addLayout(botoes);
    resize(780, 560);

    connect(EdtLocalizar, &QLineEdit::returnPressed, this, [this] { LocalizaProximo(); });
    connect(localizar, &QPushButton::clicked, this, [this] { LocalizaProximo(); });
    // Editing the search text clears any "Não encontrado." left by the previous search.
    connect(EdtLocalizar, &QLineEdit::textChanged, LblLocalizar, &QLabel::clear);
    connect(salvar, &QPushButton::clicked, this, [this] { SalvaRelatorio(); });
    connect(copiar, &QPushButton::clicked, this, [this] { CopiaRelatorio(); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
}

void TJanelaRelatorio::MostraRelatorio(const TRelatorioUnificacao& VfRelatorio, const QString& VfSaida) {
    const std::vector<TSecaoRelatorio> secoes = SecoesDoRelatorio(VfRelatorio);
    MTexto = TextoSimples(secoes);
    Conteudo->setHtml(Html(secoes));
    // The suggestion sits in the output's directory, with only the last suffix replaced:
    // "dir/a.b.txt" gives "dir/a.b-relatorio.txt".
    MSugestao = QFileInfo(VfSaida).dir().filePath(QFileInfo(VfSaida).completeBaseName() +
                                                   QStringLiteral("-relatorio.txt"));
    LblLocalizar->clear();
    // raise and activateWindow bring the window to the front even when it is already open behind
    // the main window.
    show();
    raise();
    activateWindow();
}

// An empty search returns false without moving the selection. find searches forward from the
// current cursor; on a miss the cursor goes to the start and one more search runs, so a text that
// occurs only above the selection is still found.
bool TJanelaRelatorio::LocalizaProximo() {
    const QString procurado = EdtLocalizar->text();
    LblLocalizar->clear();
    if (procurado.isEmpty()) return false;
    if (Conteudo->find(procurado)) return true;
    // From the top again.
    QTextCursor inicio = Conteudo->textCursor();
    inicio.movePosition(QTextCursor::Start);
    Conteudo->setTextCursor(inicio);
    if (Conteudo->find(procurado)) return true;
    LblLocalizar->setText(QStringLiteral("Não encontrado."));
    return false;
}

// nullopt means no file was chosen, so nothing is written. The file receives the plain text, not
// the HTML; before any report has been shown, that text is empty.
void TJanelaRelatorio::SalvaRelatorio() {
    const std::optional<QString> destino = MDialogos.EscolheArquivoRelatorio(this, MSugestao);
    if (!destino) return;
    if (!GravaRelatorio(*destino, MTexto))
        MDialogos.MostraErro(this, QStringLiteral("Não foi possível gravar o relatório em \"%1\".").arg(*destino));
}

void TJanelaRelatorio::CopiaRelatorio() { QApplication::clipboard()->setText(MTexto); }
