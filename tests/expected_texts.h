/*
 * Holds the exact console texts that the end-to-end tests expect, as constants and as small
 * functions that put names, numbers and reasons into them. Tests join the pieces with + in the
 * order they are printed: a summary first, then its warnings, or an error line followed by its
 * reason. Almost every piece ends with its own line break, so joining needs no separators. The
 * Russian texts come first, a namespace repeats some of them in English, and the texts for a
 * folder as the input close the file. Any change of wording in the program has to be made here by
 * hand.
 */
#pragma once
// What the program says on its console, as its users are told it will: the end-to-end
// cases compare against these, never against the program's own message table.
#include <cstddef>
#include <string>
#include <vector>

// Inline variables let several test files include this header and still share one definition of
// each text.
inline const std::string version_line = "Vaxlim 1.0.0\n";

// The prompts for a key, 79 characters wide, and what wipes one.
inline const std::string key_prompt = std::string(28, '-') + " нажмите любую клавишу " + std::string(28, '-');
// The middle part is 15 characters, so 32 dashes on each side make 79; the Russian one is 23 and
// takes 28. The width is in characters: in UTF-8 the Russian prompt has more bytes than that.
inline const std::string key_prompt_in_english = std::string(32, '-') + " press any key " + std::string(32, '-');
// Returns to the start of the line, covers it with 79 spaces and returns again, so the next text
// starts in the first column. The count has to match the width of the prompts, or the end of one
// would stay visible.
inline const std::string key_prompt_wiped = "\r" + std::string(79, ' ') + "\r";

// The first lines of every run: the two names, then what is to be done.
inline std::string file_names(const std::string& input, const std::string& output) {
    // The line break at the front leaves an empty line above the summary.
    return "\nВходной файл '" + input + "'\nВыходной файл '" + output + "'\n";
}

// The shift is put in as the caller writes it, sign included: hundredths for a script
// (+0:00:05.00), thousandths for SubRip and WebVTT (+0:00:02.345).
inline std::string shift_line(const std::string& shift) {
    return "Сдвинуть время на " + shift + "\n";
}

// The rates are strings, so a test states exactly how each is shown; nothing is rounded or
// normalised here.
inline std::string rate_line(const std::string& source, const std::string& target) {
    return "Изменить частоту кадров с " + source + " на " + target + "\n";
}

// The two titles differ in the last word alone, hard or smooth, and a test passes the one it
// expects to table_summary().
inline const std::string hard_table_title = "Используемые сдвиги (жёсткие):\n";
inline const std::string soft_table_title = "Используемые сдвиги (плавные):\n";

// A run with a constant shift or a video.
inline std::string summary(const std::string& input, const std::string& output, const std::string& shift) {
    return file_names(input, output) + shift_line(shift);
}

inline std::string rate_summary(const std::string& input, const std::string& output, const std::string& source,
                                const std::string& target) {
    return file_names(input, output) + rate_line(source, target);
}

// A table's points follow its title, one a line ("00: 0:01:00.00 - 0:01:02.00").
inline std::string table_summary(const std::string& input, const std::string& output, const std::string& title,
                                 const std::string& points) {
    // The points go in as one ready string, which must hold a line break after every point, the
    // last included, if a warning is to follow.
    return file_names(input, output) + title + points;
}

// The summary in KOI8-R, as a Linux console in that locale gets it.
inline std::string summary_in_koi8r(const std::string& input, const std::string& output, const std::string& shift) {
    // The bytes are written out because this source is in another encoding. ASCII is the same in
    // KOI8-R, so the names and the shift go in as they are, which holds for ASCII names only. A
    // hex escape runs on through every hex digit after it; here each one is followed by a
    // backslash, a space or the end of the literal, and a new text must keep to that.
    return "\n\xF7\xC8\xCF\xC4\xCE\xCF\xCA \xC6\xC1\xCA\xCC '" + input +
           "'\n\xF7\xD9\xC8\xCF\xC4\xCE\xCF\xCA \xC6\xC1\xCA\xCC '" + output +
           "'\n\xF3\xC4\xD7\xC9\xCE\xD5\xD4\xD8 \xD7\xD2\xC5\xCD\xD1 \xCE\xC1 " + shift + "\n";
}

// The summary in CP866 with CR LF, as a Russian Windows writes it to a file or a pipe.
inline std::string summary_in_cp866(const std::string& input, const std::string& output, const std::string& shift) {
    // The same three lines as summary(), but with CR LF at every line end, the empty first line
    // included. Names must be ASCII here too, since nothing converts them.
    return "\r\n\x82\xe5\xae\xa4\xad\xae\xa9 \xe4\xa0\xa9\xab '" + input +
           "'\r\n\x82\xeb\xe5\xae\xa4\xad\xae\xa9 \xe4\xa0\xa9\xab '" + output +
           "'\r\n\x91\xa4\xa2\xa8\xad\xe3\xe2\xec \xa2\xe0\xa5\xac\xef \xad\xa0 " + shift + "\r\n";
}

// Every warning starts so.
inline const std::string warning_word = "Предупреждение";

// A warning and not an error, so it is expected after a summary and does not replace it.
inline const std::string one_point_hard_table =
    "Предупреждение: жёсткий сдвиг по одной точке ничего не меняет; вторая точка задаёт конец сдвига\n";

// The lines are the first ones left unchanged; fewer than count end the list in "...".
inline std::string lines_left_unchanged(int count, const std::vector<int>& lines) {
    // The word for "line" follows how many numbers are listed, not the count: {4} takes the
    // singular, {4, 6} the plural.
    std::string listed = lines.size() == 1 ? "строка " : "строки ";
    for (std::size_t i = 0; i < lines.size(); ++i) listed += (i > 0 ? ", " : "") + std::to_string(lines[i]);
    // A count of 3 with {4, 6, 7} lists all three and ends there; a count of 5 with the same list
    // ends in ", ...". The cast turns a negative count into a huge number, so the count must be
    // zero or more.
    if (static_cast<std::size_t>(count) > lines.size()) listed += ", ...";
    return "Предупреждение: строк событий без кодов времени, оставленных без изменений: " + std::to_string(count) +
           " (" + listed + ")\n";
}

// The second number is part of the first: events_stopped(2, 0) means two events were stopped and
// both kept some duration. An event stopped at either end of the format's range counts.
inline std::string events_stopped(int events, int emptied) {
    return "Предупреждение: событий, время которых остановлено на нуле или на наибольшем времени формата: " +
           std::to_string(events) + ", из них стали нулевой длины: " + std::to_string(emptied) + "\n";
}

// The limit of 50 is part of the text, so a new limit changes this line as well.
inline std::string table_too_long(const std::string& table) {
    return "Предупреждение: в файле таблицы сдвигов '" + table + "' больше 50 строк, строки после 50-й не прочитаны\n";
}

// Errors. Those of a file that cannot be opened or written take the line that says why.
inline const std::string because_missing = "Причина: нет такого файла или папки\n";
// Each reason is a full line with its own line break, made to be passed as the "why" of the error
// functions below, which add nothing after it.
inline const std::string because_folder = "Причина: это папка, а не файл\n";
inline const std::string because_disk_full = "Причина: на диске нет места\n";
inline const std::string because_forbidden = "Причина: нет прав доступа\n";
inline const std::string because_read_only = "Причина: файл только для чтения\n";
inline const std::string because_held_open = "Причина: файл открыт другой программой\n";
// "In it" refers to the file named on the line before, so this reason makes sense only after a
// line that names one.
inline const std::string because_line_too_long = "Причина: в нём строка длиннее 64 МиБ\n";
// Stands alone: it has no "Reason:" and names no file.
inline const std::string out_of_memory = "Не хватило памяти, работа прервана\n";
inline const std::string because_not_video = "Причина: это не видеофайл\n";
// Broader than the text above: it also allows for a real video in a format the system does not
// know, so the two are not interchangeable in a test.
inline const std::string because_unknown_video = "Причина: это не видеофайл или система не знает его формата\n";
inline const std::string because_no_video_stream = "Причина: в видеофайле нет видеопотока\n";
inline const std::string because_damaged_headers = "Причина: заголовки видеофайла повреждены или неполны\n";
// The 20 seconds are fixed in the text; a test that changes the waiting time must change this too.
inline const std::string because_not_measured_in_time =
    "Причина: система не прочла заголовки видеофайла за 20 секунд (файл, возможно, скачан не полностью)\n";
// A whole line of its own without the word "Reason", so it can be joined after an error and its
// reason.
inline const std::string only_avi_read = "Эта сборка читает только AVI-файлы\n";
// The package name is a parameter, as the text itself cannot know what a given system calls it.
inline std::string because_library_missing(const std::string& package) {
    return "Причина: не загружается библиотека, которая читает видеофайлы; установите пакет " + package + "\n";
}

// The name is quoted as given, so a test must pass it in the same form as on the command line. An
// empty "why" leaves the first line alone.
inline std::string cannot_read(const std::string& name, const std::string& why) {
    return "Ошибка открытия файла на чтение '" + name + "'\n" + why;
}

inline std::string cannot_write(const std::string& name, const std::string& why) {
    return "Ошибка открытия файла на запись '" + name + "'\n" + why;
}

// Tells a failure while reading from a failure to open, which is cannot_read(); the same reasons
// fit both.
inline std::string read_failed(const std::string& name, const std::string& why) {
    return "Ошибка чтения файла '" + name + "'\n" + why;
}

// The counterpart for output: the file was opened, and a later write failed, for instance with
// because_disk_full.
inline std::string write_failed(const std::string& name, const std::string& why) {
    return "Ошибка записи в файл '" + name + "'\n" + why;
}

inline std::string cannot_open_table(const std::string& table, const std::string& why) {
    return "Ошибка открытия файла таблицы сдвигов '" + table + "'\n" + why;
}

inline std::string cannot_open_video(const std::string& video, const std::string& why) {
    return "Ошибка открытия видеофайла '" + video + "'\n" + why;
}

// The two times at the end are a fixed example of the form, not taken from the table; only the
// table's name and the line number vary.
inline std::string table_line_unreadable(const std::string& table, int line) {
    return "Ошибка в файле таблицы сдвигов '" + table + "', строка " + std::to_string(line) +
           ": нужны два времени, было и стало, например 0:01:15.00 - 0:01:17.50\n";
}

// The text speaks of a time smaller than the one in the line above, so it does not cover two equal
// times. The inner quotes belong to the message.
inline std::string table_goes_back(const std::string& table, int line) {
    return "Ошибка в файле таблицы сдвигов '" + table + "', строка " + std::to_string(line) +
           ": время \"было\" меньше, чем в строке выше\n";
}

// Begins in lower case and without "Reason:" because it finishes a sentence after a colon; the two
// functions below supply the start.
inline const std::string bad_utf16 = "неверный текст UTF-16 (непарный суррогат или нечётное число байтов)\n";

inline std::string script_bad_utf16(const std::string& input) {
    return "Ошибка в файле '" + input + "': " + bad_utf16;
}

inline std::string table_bad_utf16(const std::string& table) {
    return "Ошибка в файле таблицы сдвигов '" + table + "': " + bad_utf16;
}

// Slips of the command line, refused before any file is opened.
inline std::string input_reads_as_option(const std::string& name) {
    // Tells the user that the option belongs after both names, while the output's version below
    // asks whether the output name was left out; the position of the argument decides which is
    // expected.
    return "Неверное имя входного файла '" + name + "': это параметр, а параметр пишется после имён двух файлов\n";
}

inline std::string output_reads_as_option(const std::string& name) {
    return "Неверное имя выходного файла '" + name + "': это параметр; не пропущено ли имя выходного файла?\n";
}

// How to name a file that reads as an option; nothing where no file can have the name.
inline std::string spelled_apart(const std::string& spelling) {
    // An empty spelling gives an empty string and not a line with empty quotes, so a test can join
    // the result without asking first whether such a name is possible.
    return spelling.empty() ? "" : "Файл с таким именем укажите так: '" + spelling + "'\n";
}

// The list of options is spelled out, so a new option has to be added here and in the English
// text.
inline std::string unknown_option(const std::string& argument) {
    return "Неизвестный параметр '" + argument + "': нужен один из -t, -f, -s, -h, -r, -a (справка: vaxlim --help)\n";
}

// The extra arguments, each quoted: "'-x', 'y z'".
inline std::string extra_arguments(const std::string& quoted) {
    // The caller writes the quotes and commas: one argument is passed as "'-r25:24'", quotes
    // included.
    return "Лишние аргументы " + quoted + ": после имён двух файлов пишется не больше одного параметра\n";
}

inline const std::string started_outside_console =
    "Vaxlim запущен не из консоли (на него перетащили файлы?): ничего не записано.\n"
    "Откройте командную строку и запустите в ней: vaxlim <f1> <f2> [параметр]\n";

// A file that holds no subtitles, and why.
inline const std::string because_empty = "Причина: файл пуст\n";
// Names zero or control bytes at the start of the file as the sign that it is not text; an empty
// file has its own reason above.
inline const std::string because_binary = "Причина: в начале файла нулевые или управляющие байты, это не текст\n";
inline const std::string because_no_subtitle_format =
    "Причина: нет ни разделов SSA/ASS ([Events]), ни субтитров SubRip, ни заголовка WEBVTT\n";
// More specific than the reason above: it names the [Events] section alone and does not list the
// other formats.
inline const std::string because_no_events = "Причина: в нём нет раздела [Events]\n";
inline const std::string because_utf32 = "Причина: текст в кодировке UTF-32, её программа не читает\n";
// Speaks of an unpaired surrogate alone, where bad_utf16 also allows for an odd number of bytes.
inline const std::string because_bad_utf16 = "Причина: неверный текст UTF-16 в начале файла (непарный суррогат)\n";

// The line says that nothing was written, so a test expecting it can also check that no output
// file appeared.
inline std::string not_subtitles(const std::string& name, const std::string& why) {
    return "Файл '" + name + "' - не файл субтитров, ничего не записано\n" + why;
}

// Format names as the message gives them: SSA/ASS, SubRip, WebVTT.
inline std::string other_format_output(const std::string& output, const std::string& its_format,
                                       const std::string& input_format) {
    // The output's own format comes before the input's. Both are plain strings, so swapping them
    // would compile and give the wrong sentence.
    return "Выходной файл '" + output + "' уже есть, и в нём субтитры другого формата (" + its_format +
           "), чем во входном (" + input_format + "): он не заменён\n";
}

// The name the output was given says another format than the one it is written in.
inline std::string output_named_for_other_format(const std::string& output, const std::string& named,
                                                 const std::string& written) {
    // A warning, unlike the text above: the file is written all the same, in the input's format,
    // whatever its name suggests.
    return "Предупреждение: по имени выходного файла '" + output + "' это " + named +
           ", но он записан в формате входного (" + written + ")\n";
}

// What -a lined the times up with, what it found, and why it could not.
inline std::string aligned_by_subtitles(const std::string& reference) {
    return "Выровнять время по файлу субтитров '" + reference + "'\n";
}

// The track as the summary describes it: "eng, 'Full', SubRip, строк: 30".
inline std::string aligned_by_track(const std::string& reference, int track, const std::string& description) {
    // The description goes in unchanged, so its quotes, commas and line count are the caller's to
    // write; only the track number is formatted here.
    return "Выровнять время по субтитрам видеофайла '" + reference + "', дорожка " + std::to_string(track) + ": " +
           description + "\n";
}

inline std::string aligned_by_speech(const std::string& reference, int spans) {
    return "Выровнять время по речи в видеофайле '" + reference + "' (найдено отрезков речи: " + std::to_string(spans) +
           ")\n";
}

// "Found" where hard_table_title has "used": these shifts were worked out by the run, not read
// from a table.
inline const std::string shifts_found_title = "Найденные сдвиги (жёсткие):\n";

// The summary's trust line up to the level chance reaches, which depends on the pair.
inline std::string alignment_lined_up(int close, int lines, int percent) {
    // Stops before the last figure and has no line break, so it has to be matched as a part of the
    // output and not as a whole line. The percentage is not worked out here: for 28 of 30 lines
    // the caller passes 93.
    return "Совпали с образцом " + std::to_string(close) + " из " + std::to_string(lines) + " строк (" +
           std::to_string(percent) + "%); случайно совпадает не больше ";
}

inline std::string alignment_refused(const std::string& reference, const std::string& why) {
    return "Не удалось выровнять время по '" + reference + "', ничего не записано\n" + why;
}

// "Fewer than 10" lets exactly 10 pass. Only lines usable for aligning count, so a longer file can
// still get this reason when many of its lines are signs, songs or notes.
inline const std::string because_too_few_lines = "Причина: во входном файле или в образце меньше 10 строк, по которым можно выровнять (не надписей, песен и пометок)\n";

// "More than 200000" lets exactly that many pass.
inline const std::string because_too_many_lines = "Причина: во входном файле или в образце больше 200000 строк, а -a выравнивает не больше\n";

// Names the file because the input or the reference may be the one that is too large, while the
// line before it names just the reference.
inline std::string because_file_too_large(const std::string& name) {
    return "Причина: файл '" + name + "' больше 80 МБ, а -a читает файлы субтитров не больше\n";
}

// Standard input cannot be read a second time, which is why this is refused and the user is asked
// for a file.
inline std::string alignment_needs_a_file(const std::string& input) {
    return "Для -a входной файл читается дважды, поэтому '" + input + "' (стандартный ввод) не подходит: укажите файл\n";
}

inline std::string reference_unread(const std::string& reference, const std::string& why) {
    return "Ошибка чтения образца '" + reference + "'\n" + why;
}

// Takes the whole argument, "-t" included, as the user typed it.
inline std::string bad_shift(const std::string& option) {
    return "Неверный сдвиг времени '" + option +
           "': нужны знак и время, например -t+0:00:05.00, -t-00:00:02,500 или -t+2.5\n";
}

// The shift as the one argument it was meant to be: "-t+2.5".
inline std::string shift_apart(const std::string& together) {
    // The joined form ends the line without quotes or a full stop, so it can be copied as it
    // stands.
    return "Сдвиг времени пишется слитно с -t, без пробела: " + together + "\n";
}

// A file's name or the frame rates as the one argument they were meant to be: "-aref.srt".
inline std::string name_apart(const std::string& together) {
    return "Имя файла пишется слитно с параметром, без пробела: " + together + "\n";
}

inline std::string rates_apart(const std::string& together) {
    return "Частоты кадров пишутся слитно с -r, без пробела: " + together + "\n";
}

// Takes the bare option, such as -a, since there is no name to join to it.
inline std::string name_missing(const std::string& option) {
    return "Не указано имя файла после " + option + ": оно пишется слитно с параметром, без пробела\n";
}

inline std::string bad_rates(const std::string& option) {
    return "Неверные частоты кадров '" + option + "': нужен вид -ra:b, например -r25:23.976 или -r24000/1001:25\n";
}

// The same texts where the user's locale asks for a language other than Russian.
namespace in_english {

// The functions here share names and parameters with the Russian ones, so a test writes
// in_english::summary(). A using directive for the namespace would make such calls ambiguous.
inline std::string summary(const std::string& input, const std::string& output, const std::string& shift) {
    return "\nInput file '" + input + "'\nOutput file '" + output + "'\nShift the times by " + shift + "\n";
}

inline std::string rate_summary(const std::string& input, const std::string& output, const std::string& source,
                                const std::string& target) {
    return "\nInput file '" + input + "'\nOutput file '" + output + "'\nChange the frame rate from " + source +
           " to " + target + "\n";
}

// Has the hard title built in, unlike table_summary(), which takes the title as a parameter.
inline std::string hard_table_summary(const std::string& input, const std::string& output, const std::string& points) {
    return "\nInput file '" + input + "'\nOutput file '" + output + "'\nShifts used (hard):\n" + points;
}

inline const std::string one_point_hard_table =
    "Warning: a hard shift by one point changes nothing; a second point sets the end of the shift\n";

// Takes the same two numbers in the same order as the Russian function, so one case can be checked
// in both languages.
inline std::string events_stopped(int events, int emptied) {
    return "Warning: events whose times stopped at zero or at the largest time of the format: " +
           std::to_string(events) + ", of them left with no duration: " + std::to_string(emptied) + "\n";
}

// The count is fixed at 1 and the wording is singular; it fits an input with exactly one such
// line.
inline std::string line_left_unchanged(int line) {
    return "Warning: event lines without time codes, left unchanged: 1 (line " + std::to_string(line) + ")\n";
}

// Like the Russian reasons, a full line that goes into the "why" of the functions below.
inline const std::string because_missing = "Reason: no such file or folder\n";
inline const std::string because_empty = "Reason: the file is empty\n";

inline std::string cannot_read(const std::string& name, const std::string& why) {
    return "Error opening the file for reading '" + name + "'\n" + why;
}

inline std::string cannot_open_video(const std::string& video, const std::string& why) {
    return "Error opening the video file '" + video + "'\n" + why;
}

inline std::string cannot_open_table(const std::string& table, const std::string& why) {
    return "Error opening the shift table file '" + table + "'\n" + why;
}

// The example times are the same as in the Russian text and do not depend on the table.
inline std::string table_line_unreadable(const std::string& table, int line) {
    return "Error in the shift table file '" + table + "', line " + std::to_string(line) +
           ": two times are needed, was and becomes, e.g. 0:01:15.00 - 0:01:17.50\n";
}

inline std::string bad_shift(const std::string& option) {
    return "Invalid time shift '" + option +
           "': a sign and a time are needed, e.g. -t+0:00:05.00, -t-00:00:02,500 or -t+2.5\n";
}

// The part after the colon is what the user should type, so it is the same in both languages.
inline std::string shift_apart(const std::string& together) {
    return "Write the time shift right after -t, without a space: " + together + "\n";
}

inline std::string name_apart(const std::string& together) {
    return "Write the file name right after the option, without a space: " + together + "\n";
}

inline std::string rates_apart(const std::string& together) {
    return "Write the frame rates right after -r, without a space: " + together + "\n";
}

inline std::string name_missing(const std::string& option) {
    return "The file name after " + option + " is missing: it is written right after the option, without a space\n";
}

// Lists the same options in the same order as the Russian text; the two have to change together.
inline std::string unknown_option(const std::string& argument) {
    return "Unknown option '" + argument + "': one of -t, -f, -s, -h, -r, -a is needed (help: vaxlim --help)\n";
}

inline std::string input_reads_as_option(const std::string& name) {
    return "Invalid input file name '" + name + "': it is an option, and an option is written after the two file names\n";
}

// Empty for an empty spelling, as in Russian, so it can be joined without a check.
inline std::string spelled_apart(const std::string& spelling) {
    return spelling.empty() ? "" : "Name a file of that name so: '" + spelling + "'\n";
}

inline std::string not_subtitles(const std::string& name, const std::string& why) {
    return "The file '" + name + "' is not a subtitle file, nothing was written\n" + why;
}

// Two full lines; the second gives the command to type, with the option in square brackets because
// it may be left out.
inline const std::string started_outside_console =
    "Vaxlim was not started from a console (were files dropped on it?): nothing was written.\n"
    "Open a command prompt and run it there: vaxlim <f1> <f2> [option]\n";

}  // namespace in_english

// A folder as the input.
inline std::string skipped_not_subtitles(const std::string& name, const std::string& why) {
    // One file of the folder is passed over. The text does not say that nothing was written, as
    // not_subtitles() does, because other files may still be.
    return "Пропущен '" + name + "': это не файл субтитров\n" + why;
}
inline const std::string pairs_title = "Субтитры и их видео:\n";
// The subtitle file comes first and the film second, in the order the title above gives them.
inline std::string pair_line(const std::string& subtitle, const std::string& film) {
    return "'" + subtitle + "' - '" + film + "'\n";
}
// States the matching rule: the subtitle's name has to begin with the video's name, not the other
// way round. The second parameter is where the videos were looked for, not a video.
inline std::string skipped_without_film(const std::string& subtitle, const std::string& films) {
    return "Пропущен '" + subtitle + "': в '" + films + "' нет видео, с имени которого начинается его имя\n";
}
// Two videos fit, and neither is chosen. Both are named in a fixed order, so a test has to pass
// them in the order the run prints them.
inline std::string skipped_two_films(const std::string& subtitle, const std::string& one, const std::string& other) {
    return "Пропущен '" + subtitle + "': ему подходят два видео, '" + one + "' и '" + other + "'\n";
}
// A folder as the input requires a folder as the output; the refusal is for the whole run, not for
// one file.
inline std::string output_not_folder(const std::string& output) {
    return "'" + output + "' - не папка: вход - папка, значит, и выход - папка; ничего не записано\n";
}
// Writing into the input folder is ruled out as a whole, even where the new names would not clash
// with the old.
inline std::string output_is_input_folder(const std::string& output) {
    return "Выходная папка '" + output + "' - та же, что входная, а во входную папку ничего не пишется; ничего не записано\n";
}
inline std::string no_subtitle_files(const std::string& folder) {
    return "В папке '" + folder + "' нет файлов субтитров, ничего не записано\n";
}
// The leading line break sets the results apart from the messages of the separate files.
inline const std::string results_title = "\nИтоги:\n";
// The name is not quoted in the result lines, unlike in the messages above.
inline std::string result_done(const std::string& name) { return name + ": готово\n"; }
inline std::string result_warnings(const std::string& name) { return name + ": готово, с предупреждениями\n"; }
// The reason is the last line the file's work printed.
inline std::string result_refused(const std::string& name, const std::string& reason) {
    // Adds no line break, because the reason brings its own: passing because_missing gives one
    // complete line.
    return name + ": отказано. " + reason;
}
// This and the line below both say "skipped", which is a different outcome from "refused" and has
// its own number in the total.
inline std::string result_not_subtitles(const std::string& name) { return name + ": пропущен, это не файл субтитров\n"; }
inline std::string result_no_film(const std::string& name) { return name + ": пропущен, нет своего видео\n"; }
// The five numbers are printed as given and not checked against each other, so the caller must
// pass a total that fits the rest: results_total(5, 2, 1, 1, 1) is five files, two done, one with
// warnings, one refused and one skipped.
inline std::string results_total(int files, int done, int warnings, int refused, int skipped) {
    return "Файлов: " + std::to_string(files) + "; готово: " + std::to_string(done) +
           ", с предупреждениями: " + std::to_string(warnings) + ", отказано: " + std::to_string(refused) +
           ", пропущено: " + std::to_string(skipped) + "\n";
}
